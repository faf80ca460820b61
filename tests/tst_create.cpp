// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArchiveFixtures.h"
#include "RomFixtures.h"
#include "TestSupport.h"
#include "core/image/PackImage.h"
#include "core/rom/DatCatalogue.h"
#include "core/rom/RomHash.h"
#include "platform/FileNames.h"
#include "window/Form1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QThread>
#include <QTimer>

#ifdef DORVEL_FAULTS
#include "faults/Faults.h"

#include <cerrno>
#include <cstring>
#endif

class TestCreate : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> program_;
    std::unique_ptr<CurrentFolder> in_;
    FakePlatform platform_;
    std::unique_ptr<Form1> form_;
    std::unique_ptr<MessageCatcher> messages_;
    // A menu template carries a cartridge header of its own, as the card's does.
    QByteArray template_ = makeRom({.length = 32768, .title = "MENU", .seed = 'M'});

    Form1Controls ui() { return Form1Controls(*form_); }
    QString path(const QString& relative) const { return program_->filePath(relative); }

    // A DAT in the program folder that lists these bytes as a bad dump of "Known Bad".
    void writeBadDumpDat(const QByteArray& content) const
    {
        writeFile(path("Dumps.dat"),
                  QStringLiteral("<datafile><game name=\"Known Bad\"><rom name=\"k.gb\" "
                                 "size=\"%1\" crc=\"%2\" sha1=\"%3\" status=\"baddump\"/>"
                                 "</game></datafile>")
                      .arg(content.size())
                      .arg(crc32Of(content), 8, 16, QChar(u'0'))
                      .arg(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex())
                      .toUtf8());
    }

    void select(const QString& name)
    {
        const QList<QListWidgetItem*> found = ui().File1->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QListWidget& list = *ui().File1;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(found[0]).center());
    }
    void pressCreate() { QTest::mouseClick(ui().Command1, Qt::LeftButton); }

    QByteArray game(const QString& name) const { return readFile(path("games/" + name)); }

    // The line below the controls, as a screen reader reads it.
    QString statusRead()
    {
        return QAccessible::queryAccessibleInterface(form_->statusBar())->text(QAccessible::Name);
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::German));
        program_ = std::make_unique<QTemporaryDir>();
        // Only the program folder's DATs: the system's lists would still be read at a press.
        qputenv("XDG_DATA_DIRS", path("no-data").toUtf8());
        QDir(program_->path()).mkpath("games");
        QDir(program_->path()).mkpath("images");
        writeFile(path("DORVEL.16M"), template_); // found whatever its case
        // Sizes that start every game where the card can, in the list's order, so that an
        // image is the classic one game after another.
        writeFile(path("games/Alpha.gb"), makeRom({.length = 32768, .seed = 'a'}));
        writeFile(path("games/Beta.gbc"), makeRom({.length = 65536, .seed = 'b'}));
        writeFile(path("games/Gamma.gb"), makeRom({.length = 1000, .seed = 'c'}));
        writeFile(path("games/Huge.gbc"), makeRom({.length = 2100000, .seed = 'h'}));
        writeFile(path("games/Medium.gb"), makeRom({.length = 500000, .seed = 'm'}));
        in_ = std::make_unique<CurrentFolder>(program_->path());
        messages_ = std::make_unique<MessageCatcher>();
        form_ = std::make_unique<Form1>(platform_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QVERIFY(openFolder(*form_, path("games")));
    }
    void cleanup()
    {
        form_.reset();
        messages_.reset();
        in_.reset();
        program_.reset();
    }

    void checksBeforeCollecting_data()
    {
        QTest::addColumn<QStringList>("games");
        QTest::addColumn<bool>("fourMbitCard");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("why"); // the box's second line
        const QString more =
            "A pack holds two games or more: click each game you want in the list.";
        QTest::addRow("no press at all") << QStringList() << false << "Select more files" << more;
        QTest::addRow("one game") << QStringList{"Alpha.gb"} << false << "Select more files"
                                  << more;
        // (32768 + 2100000) * 8 / 2^20 and (32768 + 32768 + 500000) * 8 / 2^20 Mbit.
        QTest::addRow("too big, one game")
            << QStringList{"Huge.gbc"} << false << "File is to big"
            << "The image would take 16,271728515625 Mbit; the 16 Mbit card holds 16 Mbit. Leave "
               "some games out.";
        QTest::addRow("too big for the 4 Mbit card")
            << QStringList{"Alpha.gb", "Medium.gb"} << true << "File is to big"
            << "The image would take 4,314697265625 Mbit; the 4 Mbit card holds 4 Mbit. Leave some "
               "games out, or choose the 16 Mbit card.";
        QTest::addRow("three games, 4 Mbit card")
            << QStringList{"Alpha.gb", "Beta.gbc", "Gamma.gb"} << true << ""
            << "";
    }
    void checksBeforeCollecting()
    {
        QFETCH(QStringList, games);
        QFETCH(bool, fourMbitCard);
        QFETCH(QString, message);
        QFETCH(QString, why);
        for (const QString& name : games)
            select(name);
        if (fourMbitCard)
            QTest::mouseClick(ui().Option1, Qt::LeftButton);
        pressCreate();
        if (message.isEmpty()) {
            QVERIFY(messages_->texts.isEmpty());
            QVERIFY(!ui().Command2->isHidden());
            return;
        }
        QCOMPARE(messages_->texts, QStringList{message});
        QCOMPARE(messages_->informative, QStringList{why});
        QVERIFY(ui().Command2->isHidden());
        QVERIFY(!ui().File1->isHidden());
    }

    void writesTheSelectedGamesInListOrder()
    {
        select("Beta.gbc");
        select("Alpha.gb");
        pressCreate();
        QVERIFY(!ui().Label4->isHidden() && !ui().Combo4->isHidden() && !ui().Command2->isHidden());

        QCOMPARE(statusRead(), QString());
        ui().Combo4->setText("Pack One.gb");
        pressCreate();
        QVERIFY(messages_->texts.isEmpty());
        QCOMPARE(readFile(path("games/Pack One.gb")),
                 template_ + game("Alpha.gb") + game("Beta.gbc"));
        // Said where the user looks, without a box: 32768 + 32768 + 65536 bytes.
        QCOMPARE(form_->statusBar()->currentMessage(),
                 QStringLiteral("Pack One.gb written: 2 games, 1 Mbit. Send, on the "
                                "menu bar, puts it on the card."));
        QCOMPARE(statusRead(), form_->statusBar()->currentMessage());
        // The pointer passing over the menu bar sends tips, empty ones too: the line stays.
        const QString confirmed = statusRead();
        QStatusTipEvent tip((QString()));
        QCoreApplication::sendEvent(form_.get(), &tip);
        QCOMPARE(statusRead(), confirmed);
        QVERIFY(!ui().Command1->isEnabled());
        QVERIFY(!ui().Command2->isEnabled());
        QVERIFY(ui().Command3->isEnabled());
        QVERIFY(!ui().Command2->isHidden());

        // A click on the disabled buttons does nothing; menu Create brings them back.
        pressCreate();
        QVERIFY(messages_->texts.isEmpty());
        ui().Snd->trigger(); // still said there, where the image is sent
        QVERIFY(!form_->statusBar()->currentMessage().isEmpty());
        ui().cre->trigger();
        QVERIFY(ui().Command1->isEnabled() && ui().Command2->isEnabled());
        QCOMPARE(form_->statusBar()->currentMessage(), QString()); // a new round
    }

    // Menu Send after a write keeps the naming view's name box and labels, as the classic
    // window does, and the card the image is checked against shows where it covers none of
    // them nor the send view's own controls.
    void theSendViewAfterAWriteKeepsTheName()
    {
        select("Alpha.gb");
        select("Gamma.gb");
        pressCreate();
        ui().Combo4->setText("Pack.gb");
        pressCreate();
        QVERIFY(QFile::exists(path("games/Pack.gb")));
        ui().Snd->trigger();
        waitForImageWalk(*form_);
        const QList<QWidget*> kept = {ui().Label4, ui().Combo4,
                                      form_->findChild<QLabel*>("Label5")};
        for (QWidget* widget : kept)
            QVERIFY(widget->isVisible());
        QCOMPARE(ui().Combo4->text(), QStringLiteral("Pack.gb"));
        QCOMPARE(ui().SendCard->text(), QStringLiteral("Card: 16 Mbit"));
        QVERIFY(ui().SendCard->isVisible());
        for (QWidget* other : kept + QList<QWidget*>{ui().Command3, ui().File2})
            QVERIFY2(!ui().SendCard->geometry().intersects(other->geometry()),
                     qPrintable(other->objectName()));
    }

    // After a write the status line says what comes next, or why the image cannot be sent
    // under its name; the Send list bears it out.
    void theStatusLineSaysWhatComesNext_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        QTest::addRow("GB") << "Pack.GB" << true;
        QTest::addRow("gbc, small letters") << "Pack.gbc" << true;
        QTest::addRow("no extension") << "Pack" << false;
        QTest::addRow("bin") << "Pack.bin" << false;
    }
    void theStatusLineSaysWhatComesNext()
    {
        QFETCH(QString, name);
        QFETCH(bool, listed);
        select("Alpha.gb");
        select("Gamma.gb");
        pressCreate();
        ui().Combo4->setText(name);
        pressCreate();
        // (32768 + 32768 + 1000) * 8 / 2^20 Mbit.
        const QString written = name + " written: 2 games, 0,50762939453125 Mbit. ";
        QCOMPARE(statusRead(),
                 written + (listed ? "Send, on the menu bar, puts it on the card."
                                   : "Its name does not end in .GB, so the Send list will not "
                                     "show it: rename it to send it."));
        ui().Snd->trigger();
        QCOMPARE(ui().File2->findItems(name, Qt::MatchExactly).size(), listed ? 1 : 0);
    }

    // The name box offers the same name every time: a file under it is replaced only when the
    // user says so, and Cancel (Enter's and Escape's answer) leaves it byte for byte and the
    // naming view open.
    void aTakenNameIsReplacedOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addRow("Cancel") << false;
        QTest::addRow("Replace") << true;
    }
    void aTakenNameIsReplacedOnlyWhenAsked()
    {
        QFETCH(bool, replace);
        const QByteArray earlier = template_ + game("Gamma.gb");
        writeFile(path("games/GB-IMG.GB"), earlier);
        select("Alpha.gb");
        select("Beta.gbc");
        pressCreate();
        QCOMPARE(ui().Combo4->text(), QStringLiteral("GB-IMG.GB"));
        messages_->answer = replace ? 0 : 1;
        pressCreate();

        QCOMPARE(messages_->texts, QStringList{"GB-IMG.GB already exists. Replace it?"});
        QCOMPARE(messages_->informative, QStringList{"It is a pack image."});
        QCOMPARE(messages_->questions, QList<QStringList>({{"Replace", "Cancel"}}));
        QCOMPARE(messages_->defaults, QStringList{"Cancel"});
        if (!replace) {
            QCOMPARE(readFile(path("games/GB-IMG.GB")), earlier);
            QVERIFY(!ui().Combo4->isHidden());
            QVERIFY(ui().Command1->isEnabled() && ui().Command2->isEnabled());
            return;
        }
        QCOMPARE(readFile(path("games/GB-IMG.GB")),
                 template_ + game("Alpha.gb") + game("Beta.gbc"));
    }

    // After a write the lists are read again: the image, whose name is a game's, is listed
    // among the games and chosen in the send list, an earlier image it replaced shows its new
    // length, and the selected games stay selected with their figures.
    void afterAWriteTheListsAreCurrent()
    {
        writeFile(path("games/Old.gb"), template_ + game("Beta.gbc"));
        QVERIFY(openFolder(*form_, path("games")));
        select("Alpha.gb");
        select("Gamma.gb");
        pressCreate();
        ui().Combo4->setText("Old.gb");
        messages_->answer = 0; // Replace
        pressCreate();
        QCOMPARE(readFile(path("games/Old.gb")), template_ + game("Alpha.gb") + game("Gamma.gb"));
        QStringList selected;
        for (const QListWidgetItem* item : ui().File1->selectedItems())
            selected.append(item->text());
        QCOMPARE(selected, QStringList({"Alpha.gb", "Gamma.gb"}));
        QCOMPARE(ui().Combo3->text(), QStringLiteral("2"));
        // 32768 + 32768 + 1000 bytes: 0,50762939453125 Mbit.
        QCOMPARE(ui().Combo2->text(), QStringLiteral("0,50762939453125 Mbit"));
        ui().Snd->trigger();
        QCOMPARE(ui().File2->selectedItems().value(0)->text(), QStringLiteral("Old.gb"));
        // The replaced image is measured as it is now.
        ui().cre->trigger();
        select("Old.gb");
        QCOMPARE(ui().Combo1->text(), QStringLiteral("0,50762939453125 Mbit"));
    }

    // The image never takes the place of a game being packed, and the question before it
    // replaces another file says what that file is.
    void theImageKeepsItsGames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("informative");
        QTest::addRow("one of the games")
            << "Alpha.gb" << QStringList{"Alpha.gb cannot be replaced by the image."}
            << QStringList{"Is one of the games being packed. Choose another name."};
        QTest::addRow("a game not packed")
            << "Medium.gb" << QStringList{"Medium.gb already exists. Replace it?"}
            << QStringList{"It is a Game Boy ROM (DORVEL TEST), not a pack image."};
    }
    void theImageKeepsItsGames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, informative);
        const QByteArray before = game(name);
        select("Alpha.gb");
        select("Gamma.gb");
        pressCreate();
        ui().Combo4->setText(name);
        messages_->answer = 1; // Cancel, should it ask
        pressCreate();
        QCOMPARE(messages_->texts, texts);
        QCOMPARE(messages_->informative, informative);
        QCOMPARE(game(name), before);
        QVERIFY(!ui().Combo4->isHidden()); // the naming view, for another name
    }

    // A name or a folder holding what once separated the collected games packs like any
    // other: no game splits into others, none is lost, none is added.
    void namesAreNeverSplit_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("names"); // selected, in the list's order
        QTest::addRow("@~@ in a name") << "games" << QStringList{"Alpha.gb", "Tetris@~@Deluxe.gb"};
        QTest::addRow("pieces naming other games")
            << "games" << QStringList{"Alpha.gb@~@Beta.gbc", "Gamma.gb"};
        QTest::addRow("@~@ in the folder") << "g@~@mes" << QStringList{"Alpha.gb", "Gamma.gb"};
        QTest::addRow("a leading dash") << "games" << QStringList{"-Alpha.gb", "Gamma.gb"};
    }
    void namesAreNeverSplit()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, names);
        QDir(program_->path()).mkpath(folder);
        // The names the pieces would make, so that a split would find games to pack.
        writeFile(path(folder + "/Alpha.gb"), game("Alpha.gb"));
        writeFile(path(folder + "/Beta.gbc"), game("Beta.gbc"));
        QByteArray expected = template_;
        for (int i = 0; i < names.size(); ++i) {
            const QByteArray bytes = makeRom({.length = 32768 * (i + 1), .seed = char('p' + i)});
            writeFile(path(folder + "/" + names[i]), bytes);
            expected += bytes;
        }
        QVERIFY(openFolder(*form_, path(folder)));
        for (const QString& name : names)
            select(name);
        QCOMPARE(ui().Combo3->text(), QStringLiteral("2"));
        pressCreate();
        pressCreate();
        QCOMPARE(messages_->texts, QStringList());
        QCOMPARE(readFile(path(folder + "/GB-IMG.GB")), expected);
    }

    void abortThenANewSelectionWritesOnlyTheNewOne()
    {
        select("Alpha.gb");
        select("Beta.gbc");
        pressCreate();
        QTest::mouseClick(ui().Command2, Qt::LeftButton);
        QVERIFY(!ui().File1->isHidden());
        select("Beta.gbc"); // off again
        select("Gamma.gb");
        pressCreate();
        pressCreate();
        QCOMPARE(readFile(path("games/GB-IMG.GB")),
                 template_ + game("Alpha.gb") + game("Gamma.gb"));
    }

    void emptyNameIsRefused()
    {
        select("Alpha.gb");
        select("Beta.gbc");
        pressCreate();
        ui().Combo4->clear();
        pressCreate();
        QCOMPARE(messages_->texts, QStringList{"Select a Imagename"});
        QCOMPARE(messages_->informative,
                 QStringList{"Type the image's name in the box, such as GB-IMG.GB; a name ending "
                             "in .GB is listed for sending."});
        QVERIFY(!ui().Command2->isHidden());
        QVERIFY(ui().Command1->isEnabled() && ui().Command2->isEnabled());
        QVERIFY(!QFileInfo::exists(path("games/GB-IMG.GB")));
    }

    // A 64 KiB game listed before a 32 KiB one starts on the card only at 64 KiB: the image
    // puts it there, the figures count the room it takes, and the naming view says the card's
    // menu lists the games in another order.
    void aLargerGameFirstGoesWhereTheCardStartsIt()
    {
        const QByteArray big = makeRom({.length = 65536, .title = "AARDVARK", .seed = 'A'});
        writeFile(path("games/Aardvark.gb"), big);
        QVERIFY(openFolder(*form_, path("games")));
        select("Aardvark.gb");
        select("Alpha.gb");
        // 32768 + 32768 + 65536 bytes.
        QCOMPARE(ui().Combo2->text(), QStringLiteral("1 Mbit"));
        auto* room = form_->findChild<QLabel*>("RoomLeft");
        QCOMPARE(room->text(), QStringLiteral("15,00 Mbit left"));
        QCOMPARE(ui().Combo2->toolTip(),
                 QStringLiteral("Room left on the 16 Mbit card: 15 Mbit (1920 KiB)\n"
                                "The card's menu lists these games in another order than the "
                                "list, since each starts at a multiple of its own size:\n"
                                "Alpha.gb\nAardvark.gb"));
        pressCreate();
        QVERIFY(messages_->texts.isEmpty());
        QCOMPARE(statusRead(), QStringLiteral("The card's menu will list these games in another "
                                              "order: the image size's tooltip shows it."));
        pressCreate();
        QVERIFY(messages_->texts.isEmpty());
        QCOMPARE(readFile(path("games/GB-IMG.GB")), template_ + game("Alpha.gb") + big);
        QVERIFY(statusRead().startsWith("GB-IMG.GB written: 2 games, 1 Mbit."));
    }

    // 32 + 256 + 200 KiB fit the 4 Mbit card by their lengths, but a trimmed game that declares
    // 256 KiB starts only at a multiple of it: Create says which game to leave out.
    void lengthsThatFitInPlacesThatDoNot()
    {
        writeFile(path("games/Quarter.gb"), makeRom({.length = 262144, .seed = 'q'}));
        writeFile(path("games/Trimmed.gb"),
                  makeRom({.length = 204800, .romSizeCode = 3, .seed = 't'}));
        QVERIFY(openFolder(*form_, path("games")));
        QTest::mouseClick(ui().Option1, Qt::LeftButton);
        select("Quarter.gb");
        select("Trimmed.gb");
        // The trimmed game at 512 KiB ends at 729088 bytes.
        QCOMPARE(ui().Combo2->text(), QStringLiteral("5,5625 Mbit"));
        pressCreate();
        QCOMPARE(messages_->texts, QStringList{"File is to big"});
        QCOMPARE(messages_->informative,
                 QStringList{"The games' lengths fit, but the card starts each game only at a "
                             "multiple of its own size, so their places take 5,5625 Mbit: leave "
                             "out Quarter.gb."});
        QVERIFY(ui().Command2->isHidden());
    }

    // A zipped game is listed under the archive's name, measured and packed as the game it
    // holds; an archive of several games or none is not listed, and no archive is an image.
    void zippedGamesAreListedMeasuredAndPacked()
    {
        const QByteArray zipped = makeRom({.length = 65536, .title = "ZIPPED", .seed = 'z'});
        writeFile(path("games/Zipped.zip"), makeArchive("zip", {{"Zipped (World).gb", zipped}}));
        writeFile(path("games/Two.zip"), makeArchive("zip", {{"a.gb", zipped}, {"b.gb", zipped}}));
        writeFile(path("games/Notes.7z"), makeArchive("7zip", {{"notes.txt", "x"}}));
        QVERIFY(openFolder(*form_, path("games")));
        const auto names = [](QListWidget& list) {
            QStringList texts;
            for (int row = 0; row < list.count(); ++row)
                texts.append(list.item(row)->text());
            return texts;
        };
        QVERIFY(names(*ui().File1).contains("Zipped.zip"));
        QVERIFY(!names(*ui().File1).contains("Two.zip"));
        QVERIFY(!names(*ui().File1).contains("Notes.7z"));
        QVERIFY(!names(*ui().File2).contains("Zipped.zip"));

        select("Alpha.gb");
        select("Zipped.zip");
        QCOMPARE(ui().Combo1->text(), QString("0,5 Mbit")); // 65536 bytes, not the archive's
        QCOMPARE(ui().Combo2->text(), QString("1 Mbit"));   // + 32768 + 32768
        pressCreate();
        ui().Combo4->setText("Zipped Pack.gb");
        pressCreate();
        QVERIFY2(messages_->texts.isEmpty(), qPrintable(messages_->texts.join('\n')));
        QCOMPARE(readFile(path("games/Zipped Pack.gb")), template_ + game("Alpha.gb") + zipped);
    }

    void imageGoesToTheFolderShownAtTheSecondPress()
    {
        select("Alpha.gb");
        select("Gamma.gb");
        pressCreate();
        QVERIFY(openFolder(*form_, path("images")));
        pressCreate();
        QVERIFY(messages_->texts.isEmpty());
        QCOMPARE(readFile(path("images/GB-IMG.GB")),
                 template_ + game("Alpha.gb") + game("Gamma.gb"));
        QVERIFY(!QFileInfo::exists(path("games/GB-IMG.GB")));
    }

    void realBoxCarriesTheProgramTitleAndOnlyOk()
    {
        messages_.reset(); // the real box this time
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::Critical;
        QMessageBox::StandardButtons buttons;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            box->button(QMessageBox::Ok)->click();
        });
        pressCreate();
        QCOMPARE(title, QStringLiteral("Vexo Dorvel"));
        QCOMPARE(text, QStringLiteral("Select more files"));
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void doubtfulGamesAreQuestioned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<bool>("packAnyway");

        QByteArray broken = makeRom({.length = 32768, .seed = 'x'});
        broken[0x14D] = char(broken[0x14D] ^ 0x5A);
        const QByteArray earlierImage = template_ + makeRom({.length = 32768, .seed = 'i'});
        for (const bool packAnyway : {false, true}) {
            const char* answer = packAnyway ? "Go on to naming" : "Cancel";
            QTest::addRow("an Advance ROM, %s", answer)
                << "Advance.gba" << patterned(32768, 'v') << "not a Game Boy ROM" << packAnyway;
            QTest::addRow("a broken header checksum, %s", answer)
                << "Broken.gb" << broken << "will not start" << packAnyway;
            QTest::addRow("an earlier pack image, %s", answer)
                << "GB-IMG.GB" << earlierImage << "pack image" << packAnyway;
            QTest::addRow("a bad dump by the DAT files, %s", answer)
                << "Dumped.gb" << makeRom({.length = 32768, .seed = 'd'})
                << "listed as a bad dump: Known Bad" << packAnyway;
        }
    }
    void doubtfulGamesAreQuestioned()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, verdict);
        QFETCH(bool, packAnyway);
        writeFile(path("games/" + name), content);
        if (verdict.startsWith("listed as a bad dump")) {
            writeBadDumpDat(content);
        }
        QVERIFY(openFolder(*form_, path("games")));
        // Create never waits for the lists: the scan must have read them for a verdict.
        QTRY_VERIFY(catalogueAtHand(datSourcePaths(program_->path())));
        select("Alpha.gb");
        select(name);
        const QString figures = ui().Combo2->text() + '|' + ui().Combo3->text();
        messages_->answer = packAnyway ? 0 : 1;
        pressCreate();

        QCOMPARE(messages_->questions, QList<QStringList>({{"Go on to naming", "Cancel"}}));
        QVERIFY2(messages_->texts.value(0).contains(name + ": " + verdict),
                 qPrintable(messages_->texts.value(0)));
        QVERIFY2(!messages_->texts.value(0).contains("Alpha.gb"),
                 qPrintable(messages_->texts.value(0)));
        if (!packAnyway) {
            QVERIFY(ui().Command2->isHidden());
            QVERIFY(!ui().File1->isHidden());
            QCOMPARE(ui().Combo2->text() + '|' + ui().Combo3->text(), figures);
            QCOMPARE(ui().File1->selectedItems().size(), 2);
            return;
        }
        QVERIFY(!ui().Command2->isHidden());
        ui().Combo4->setText("Doubtful.gb");
        pressCreate();
        QCOMPARE(messages_->texts.size(), 1);
        QByteArray expected = template_;
        for (int row = 0; row < ui().File1->count(); ++row) {
            if (ui().File1->item(row)->isSelected())
                expected += game(ui().File1->item(row)->text()); // Advance.gba comes first
        }
        QCOMPARE(expected.size(), template_.size() + 32768 + content.size());
        QCOMPARE(readFile(path("games/Doubtful.gb")), expected);
    }

    // The dumps the list has looked up are not read again: Create's question says what the
    // list showed, even of a game whose bytes changed since (read again, this one would be
    // in no list).
    void createTakesTheDumpsTheListLookedUp()
    {
        const QByteArray content = makeRom({.length = 32768, .seed = 'd'});
        writeFile(path("games/Dumped.gb"), content);
        writeBadDumpDat(content);
        QVERIFY(openFolder(*form_, path("games")));
        const QListWidgetItem* dumped =
            ui().File1->findItems("Dumped.gb", Qt::MatchExactly).value(0);
        QVERIFY(dumped);
        QTRY_VERIFY(dumped->data(Qt::AccessibleDescriptionRole).toString().contains("bad dump"));
        writeFile(path("games/Dumped.gb"), makeRom({.length = 32768, .seed = 'e'}));

        select("Alpha.gb");
        select("Dumped.gb");
        messages_->answer = 1;
        pressCreate();
        QVERIFY2(messages_->texts.value(0).contains("Dumped.gb: listed as a bad dump: Known Bad"),
                 qPrintable(messages_->texts.value(0)));
    }

    // A DAT held in the middle of its reading: Create goes on at once and says the lists are
    // still being checked, and closing the window stops the reading instead of waiting for it.
    void theWindowNeverWaitsOnADat()
    {
        std::atomic<bool> release{false};
        std::atomic<int> held{0};
        std::atomic<bool> stopped{false};
        setDatReadPause([&](const std::atomic<bool>* stop) {
            ++held;
            // Bounded, so that a window that does wait fails instead of hanging.
            const QDeadlineTimer deadline(20000);
            while (!release && !(stop && *stop) && !deadline.hasExpired())
                QThread::msleep(1);
            if (stop && *stop)
                stopped = true;
        });
        const auto unhold = qScopeGuard([&] {
            release = true;
            setDatReadPause({});
        });
        writeFile(path("Slow.dat"), "<datafile><game name=\"g\"><rom name=\"g.gb\" size=\"1\" "
                                    "crc=\"1\"/></game></datafile>\n");
        QVERIFY(openFolder(*form_, path("games")));
        QTRY_VERIFY(held > 0);

        select("Alpha.gb");
        select("Beta.gbc");
        pressCreate();
        QVERIFY(messages_->texts.isEmpty());
        QVERIFY(!ui().Command2->isHidden());
        QVERIFY2(statusRead().startsWith("Checking the lists…"), qPrintable(statusRead()));

        form_.reset();
        QVERIFY(!release);
        // The reading is told to stop, not waited for: it sees so within a part.
        QTRY_VERIFY(stopped);
    }

    void aLongListOfDoubtfulGamesIsCut()
    {
        for (int i = 0; i < 25; ++i)
            writeFile(path(QStringLiteral("games/Zip%1.gb").arg(i, 2, 10, QChar(u'0'))),
                      patterned(100, 'z'));
        QVERIFY(openFolder(*form_, path("games")));
        for (int i = 0; i < 25; ++i)
            select(QStringLiteral("Zip%1.gb").arg(i, 2, 10, QChar(u'0')));
        messages_->answer = 1;
        pressCreate();
        const QString question = messages_->texts.value(0);
        QVERIFY2(question.contains("Zip19.gb: not a Game Boy ROM\nand 5 more"),
                 qPrintable(question));
        QVERIFY(!question.contains("Zip20.gb"));
    }

    // Notes alone tell of games that work, so going on is the default; a game that will not
    // work keeps Cancel the default. The answer given is kept either way.
    void questionDefault_data()
    {
        QTest::addColumn<QStringList>("games");
        QTest::addColumn<QString>("defaultButton");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("packed");
        QTest::addRow("notes only, packed")
            << QStringList{"SaveA.gb", "SaveB.gb"} << "Go on to naming" << 0 << true;
        QTest::addRow("notes only, cancelled")
            << QStringList{"SaveA.gb", "SaveB.gb"} << "Go on to naming" << 1 << false;
        QTest::addRow("notes and a game that will not work")
            << QStringList{"SaveA.gb", "SaveB.gb", "Broken.gb"} << "Cancel" << 1 << false;
        QTest::addRow("a game that will not work, packed")
            << QStringList{"Alpha.gb", "Broken.gb"} << "Cancel" << 0 << true;
    }
    void questionDefault()
    {
        QFETCH(QStringList, games);
        QFETCH(QString, defaultButton);
        QFETCH(int, answer);
        QFETCH(bool, packed);
        writeFile(path("games/SaveA.gb"),
                  makeRom({.title = "SAVE A", .cartridgeType = 0x03, .ramSizeCode = 0x02}));
        writeFile(path("games/SaveB.gb"),
                  makeRom({.title = "SAVE B", .cartridgeType = 0x1B, .ramSizeCode = 0x03}));
        QByteArray broken = makeRom({.seed = 'x'});
        broken[0x14D] = char(broken[0x14D] ^ 0x5A);
        writeFile(path("games/Broken.gb"), broken);
        QVERIFY(openFolder(*form_, path("games")));
        for (const QString& name : games)
            select(name);
        messages_->answer = answer;
        pressCreate();
        QCOMPARE(messages_->questions, QList<QStringList>({{"Go on to naming", "Cancel"}}));
        QCOMPARE(messages_->defaults, QStringList{defaultButton});
        QVERIFY2(messages_->texts.value(0).contains(
                     "2 games keep saves; on a card whose save memory all games share, saving "
                     "in one can overwrite another's: SaveA.gb, SaveB.gb") ==
                     games.contains("SaveA.gb"),
                 qPrintable(messages_->texts.value(0)));
        QCOMPARE(!ui().Command2->isHidden(), packed);
    }

    void realQuestion_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("defaultButton");
        QTest::addRow("a file that will not work")
            << "Advance.gba" << patterned(40000, 'v') << "Cancel";
        QTest::addRow("a colour-only game behind a monochrome menu")
            << "Colour.gbc" << makeRom({.title = "COLOUR", .colourFlag = 0xC0}) << "Cancel";
        QTest::addRow("a note only: colour-enhanced behind a monochrome menu")
            << "Colour.gbc" << makeRom({.title = "COLOUR", .colourFlag = 0x80})
            << "Go on to naming";
    }
    void realQuestion()
    {
        QFETCH(QString, game);
        QFETCH(QByteArray, content);
        QFETCH(QString, defaultButton);
        writeFile(path("games/" + game), content);
        QVERIFY(openFolder(*form_, path("games")));
        select("Alpha.gb");
        select(game);
        messages_.reset(); // the real box this time
        QString title, defaultText, escapeText;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            defaultText = box->defaultButton()->text();
            escapeText = box->escapeButton()->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        pressCreate();
        QCOMPARE(title, QStringLiteral("Vexo Dorvel"));
        QCOMPARE(defaultText, defaultButton);
        QCOMPARE(escapeText, QStringLiteral("Cancel"));
        QVERIFY(ui().Command2->isHidden()); // Escape cancelled
    }

    // Each failure keeps the box's text and names the file and the system's reason beneath it.
    void failedWriteKeepsTheEarlierImage_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("informative"); // GAMES and PROGRAM stand for the folders
        QTest::addRow("a game deleted before the write")
            << "deleted"
            << "Alpha.gb in GAMES: No such file or directory";
        QTest::addRow("the last game is empty")
            << "empty"
            << "Gamma.gb in GAMES: Is empty, and the last game cannot be empty";
        QTest::addRow("the menu template is missing")
            << "template"
            << "Dorvel.16m in PROGRAM: No such file or directory";
        QTest::addRow("the disk is full") << "full"
                                          << "GB-IMG.GB in GAMES: No space left on device";
        QTest::addRow("the name is taken by a folder")
            << "folder"
            << "Taken.gb in GAMES: Is a folder, not a file";
        // Checked against the 4 Mbit card at the first press, 40000 + 1000 bytes fit; with
        // 600000, past the card's 524288 bytes, they no longer do.
        QTest::addRow("a game grown past the card between the presses")
            << "grown"
            << "Gamma.gb in GAMES: Grew from 1000 to 600000 bytes since it was checked, and the "
               "image no longer fits the 4 Mbit card";
    }
    void failedWriteKeepsTheEarlierImage()
    {
        QFETCH(QString, fault);
        QFETCH(QString, informative);
        const QByteArray earlier = patterned(50000, 'E');
        writeFile(path("games/GB-IMG.GB"), earlier);
        QDir(path("games")).mkdir("Taken.gb");
        select("Alpha.gb");
        select("Gamma.gb");
        if (fault == "grown")
            QTest::mouseClick(ui().Option1, Qt::LeftButton);
        pressCreate();
        if (fault == "grown")
            writeFile(path("games/Gamma.gb"), patterned(600000, 'c'));
        else if (fault == "deleted")
            QFile::remove(path("games/Alpha.gb"));
        else if (fault == "empty")
            writeFile(path("games/Gamma.gb"), {});
        else if (fault == "template")
            QFile::remove(path("DORVEL.16M"));
        else if (fault == "folder")
            ui().Combo4->setText("Taken.gb");
        if (fault == "full") {
#ifdef DORVEL_FAULTS
            dorvel_fault_set("write", ENOSPC, 0);
            pressCreate();
            dorvel_fault_clear();
            informative.replace("No space left on device",
                                QString::fromLocal8Bit(std::strerror(ENOSPC)));
#else
            QSKIP("no fault injection on this system");
#endif
        } else {
            pressCreate();
        }

        const auto native = [](const QString& folder) {
            return QDir::toNativeSeparators(QFileInfo(folder).canonicalFilePath());
        };
        // Replacing the earlier image was agreed to; the name of a folder asks nothing.
        const bool asked = fault != "folder";
        QCOMPARE(messages_->texts,
                 (asked ? QStringList{"GB-IMG.GB already exists. Replace it?"} : QStringList{}) +
                     QStringList{"Error Reading File"});
        QCOMPARE(form_->statusBar()->currentMessage(), QString());
        informative.replace("No such file or directory", noSuchFile());
        informative.replace("GAMES", native(path("games")));
        informative.replace("PROGRAM", native(program_->path()));
        QCOMPARE(messages_->informative.last(), informative);
        QCOMPARE(readFile(path("games/GB-IMG.GB")), earlier);
        QVERIFY(QFileInfo(path("games/Taken.gb")).isDir());
        QVERIFY(ui().Command2->isHidden());
        QVERIFY(ui().Command3->isHidden());
        QVERIFY(!ui().File1->isHidden());
        QVERIFY(ui().Command1->isEnabled() && ui().Command2->isEnabled());
        QCOMPARE(QDir(path("games")).entryList(QDir::Files | QDir::Hidden).size(),
                 fault == "deleted" ? 5 : 6);
    }

    // A game that cannot be read whole is questioned as one that will not work, Cancel the
    // default; packed anyway, the write fails naming it, and the earlier image stays.
    void aGameThatCannotBeReadWholeIsQuestioned()
    {
#ifdef Q_OS_LINUX
        // 0 bytes by its size, a line when read.
        QVERIFY(QFile::link("/proc/version", path("games/Kernel.gb")));
#else
        QSKIP("no file here gives another length than its size");
#endif
        const QByteArray earlier = patterned(50000, 'E');
        writeFile(path("games/GB-IMG.GB"), earlier);
        QVERIFY(openFolder(*form_, path("games")));
        select("Alpha.gb");
        select("Kernel.gb");
        pressCreate();
        QCOMPARE(messages_->questions, QList<QStringList>({{"Go on to naming", "Cancel"}}));
        QCOMPARE(messages_->defaults, QStringList{"Cancel"});
        const QString why = "Gives more than the 0 bytes its size says, so it cannot be read whole";
        QVERIFY2(messages_->texts.value(0).contains("Kernel.gb: cannot be read (" + why + ")"),
                 qPrintable(messages_->texts.value(0)));
        pressCreate();
        QCOMPARE(messages_->texts.mid(1),
                 QStringList({"GB-IMG.GB already exists. Replace it?", "Error Reading File"}));
        QCOMPARE(messages_->informative.last(),
                 "Kernel.gb in " +
                     QDir::toNativeSeparators(QFileInfo(path("games")).canonicalFilePath()) + ": " +
                     why);
        QCOMPARE(readFile(path("games/GB-IMG.GB")), earlier);
    }

    // An image of three games whose places the card chose: 64 KiB FIRST, 32 KiB SECOND and
    // 64 KiB THIRD, which the card's menu lists as SECOND, FIRST, THIRD. Their ROM files stay
    // outside the games' folder, which is listed anew.
    void writeOldImage()
    {
        QDir(program_->path()).mkpath("roms");
        writeFile(path("roms/first.gb"), makeRom({.length = 65536, .title = "FIRST", .seed = 'f'}));
        writeFile(path("roms/second.gb"),
                  makeRom({.length = 32768, .title = "SECOND", .seed = 's'}));
        writeFile(path("roms/third.gb"), makeRom({.length = 65536, .title = "THIRD", .seed = 't'}));
        const std::optional<FileFault> fault =
            writePackImage(path("DORVEL.16M"), path("games/OLD.GB"),
                           {path("roms/first.gb"), path("roms/second.gb"), path("roms/third.gb")});
        QVERIFY2(!fault, qPrintable(fault ? fault->message() : QString()));
        QVERIFY(openFolder(*form_, path("games")));
        QVERIFY(waitForImageGames(*form_));
    }

    QStringList shownEntries()
    {
        QStringList texts;
        for (int row = 0; row < ui().File1->count(); ++row)
            texts.append(ui().File1->item(row)->text());
        return texts;
    }

    // The games of an image stand beneath it in the menu's order, are selected and counted as
    // games, and Create packs them with the others: byte for byte the image made of their ROM
    // files, beside the old image or over it.
    void gamesInsideAnImageArePacked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("told");
        QTest::addRow("beside the old image")
            << "NEW.GB"
            << "NEW.GB written: 3 games, 1,25 Mbit. Send, on the menu bar, puts it on the card.";
        QTest::addRow("over the old image")
            << "OLD.GB"
            << "OLD.GB written: 3 games (1 taken out, 1 added), 1,25 Mbit. Send, on the menu "
               "bar, puts it on the card.";
    }
    void gamesInsideAnImageArePacked()
    {
        QFETCH(QString, name);
        QFETCH(QString, told);
        writeOldImage();
        const QString arrow = QStringLiteral(" \u25B8 ");
        const QStringList shown = shownEntries();
        const qsizetype image = shown.indexOf("OLD.GB");
        QVERIFY(image >= 0);
        QCOMPARE(shown.mid(image, 4),
                 (QStringList{"OLD.GB", "OLD.GB" + arrow + "SECOND", "OLD.GB" + arrow + "FIRST",
                              "OLD.GB" + arrow + "THIRD"}));
        QCOMPARE(ui().File1->names().mid(image, 4),
                 (QStringList{"OLD.GB", "OLD.GB#1", "OLD.GB#2", "OLD.GB#3"}));
        // Each tells what it is where the pointer rests, once the scan has read it.
        // The tooltips as read, once the scan has told them.
        const auto tip = [&](qsizetype row) {
            return QTextDocumentFragment::fromHtml(ui().File1->item(int(row))->toolTip())
                .toPlainText()
                .replace(QChar::Nbsp, u' ');
        };
        QVERIFY(QTest::qWaitFor(
            [&] { return tip(image).contains("A pack image: its 3 games are listed beneath it."); },
            20000));
        QVERIFY2(tip(image + 1).contains("Title: SECOND"), qPrintable(tip(image + 1)));
        QVERIFY2(tip(image + 1).contains("Game 1 of the pack image OLD.GB, at 0x008000."),
                 qPrintable(tip(image + 1)));

        select("Alpha.gb");
        select("OLD.GB" + arrow + "SECOND");
        select("OLD.GB" + arrow + "THIRD");
        QCOMPARE(ui().Combo3->text(), QStringLiteral("3"));
        pressCreate();
        ui().Combo4->setText(name);
        pressCreate();
        QCOMPARE(messages_->texts, name == "OLD.GB"
                                       ? QStringList{"OLD.GB already exists. Replace it?"}
                                       : QStringList{});
        QVERIFY(!writePackImage(
            path("DORVEL.16M"), path("expected.gb"),
            {path("games/Alpha.gb"), path("roms/second.gb"), path("roms/third.gb")}));
        QVERIFY(readFile(path("games/" + name)) == readFile(path("expected.gb")));
        QCOMPARE(form_->statusBar()->currentMessage(), told);
        // The list shows what the image holds now.
        QVERIFY(waitForImageGames(*form_));
        const QStringList after = shownEntries();
        const qsizetype written = after.indexOf(name);
        QCOMPARE(after.mid(written + 1, 3),
                 (QStringList{name + arrow + "DORVEL TEST", name + arrow + "THIRD",
                              name + arrow + "SECOND"}));
    }

    // Ctrl+A takes in the games inside an image, and the figures count them.
    void everythingSelectedCountsTheGamesInsideAnImage()
    {
        writeOldImage();
        ui().File1->setFocus();
        QTest::keyClick(ui().File1, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(ui().Combo3->text(), QString::number(ui().File1->count()));
        QCOMPARE(ui().File1->count(), 9); // six files, three games inside OLD.GB
    }

#ifdef DORVEL_FAULTS
    // A failed write over the image its games come from leaves it byte for byte.
    void failedWriteOverTheSourceImageKeepsIt()
    {
        writeOldImage();
        const QByteArray old = readFile(path("games/OLD.GB"));
        select("OLD.GB \u25B8 SECOND");
        select("Alpha.gb");
        pressCreate();
        ui().Combo4->setText("OLD.GB");
        dorvel_fault_set("write", ENOSPC, 0);
        pressCreate();
        dorvel_fault_clear();
        QCOMPARE(messages_->texts,
                 (QStringList{"OLD.GB already exists. Replace it?", "Error Reading File"}));
        QVERIFY(readFile(path("games/OLD.GB")) == old);
        QCOMPARE(QDir(path("games")).entryList(QDir::Files | QDir::Hidden).size(), 6);
    }
#endif

    // A game that grew between the presses but still fits is written as it is now.
    void gameGrownWithinTheCardIsWrittenWhole()
    {
        select("Alpha.gb");
        select("Gamma.gb");
        QTest::mouseClick(ui().Option1, Qt::LeftButton);
        pressCreate();
        const QByteArray grown = makeRom({.length = 400000, .seed = 'c'});
        writeFile(path("games/Gamma.gb"), grown);
        pressCreate();
        QVERIFY(messages_->texts.isEmpty());
        QCOMPARE(readFile(path("games/GB-IMG.GB")), template_ + game("Alpha.gb") + grown);
    }
};

QTEST_MAIN(TestCreate)
#include "tst_create.moc"
