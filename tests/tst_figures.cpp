// SPDX-License-Identifier: GPL-3.0-or-later
#include "RomFixtures.h"
#include "TestSupport.h"
#include "core/selection/SizeAccounting.h"
#include "platform/FileNames.h"
#include "window/Form1.h"
#include "window/selection/SelectionFigures.h"
#include "window/widgets/Contrast.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

void click(QListWidget& list, int row, Qt::MouseButton button = Qt::LeftButton)
{
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), button, {}, list.visualItemRect(list.item(row)).center());
}

bool isRed(const QLineEdit& box)
{
    return box.palette().color(QPalette::Text) == QColor(255, 0, 0);
}

// What the image size box tells beyond its colour: to the eye in its tooltip, to a screen
// reader in its description. Empty when it tells nothing more.
QString tooBigCue(QLineEdit& box)
{
    const QString told =
        QAccessible::queryAccessibleInterface(&box)->text(QAccessible::Description);
    return box.toolTip() == told ? told
                                 : "tooltip '" + box.toolTip() + "', description '" + told + "'";
}

// The colour the box draws its text in: of the pixels inside its frame, the one furthest
// from the background.
QColor inkOf(QLineEdit& box)
{
    const QImage image = box.grab().toImage();
    const QColor base = box.palette().color(QPalette::Base);
    const auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    };
    QColor ink = base;
    const QRect inside = box.rect().adjusted(3, 3, -3, -3);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (distance(pixel, base) > distance(ink, base))
                ink = pixel;
        }
    }
    return ink;
}

// Two games of `total` bytes in all, the first a multiple of 32 KiB: both start where the card
// can start them, one after the other.
QList<qint64> halves(qint64 total)
{
    const qint64 first = total / 2 / 32768 * 32768;
    return {first, total - first};
}

} // namespace

class TestFigures : public QObject
{
    Q_OBJECT

    // One folder per test, with games of the given sizes named g0.gb, g1.gb, ... Each that can
    // hold a header declares 32 KiB, so that games whose lengths are multiples of it stand one
    // after another as the classic layout has them, and the figures are the classic ones.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<CurrentFolder> in_;
    FakePlatform platform_;
    std::unique_ptr<Form1> form_;

    Form1Controls ui() { return Form1Controls(*form_); }

    void open(const QList<qint64>& sizes)
    {
        folder_ = std::make_unique<QTemporaryDir>();
        for (int i = 0; i < sizes.size(); ++i)
            writeFile(folder_->filePath(QStringLiteral("g%1.gb").arg(i)),
                      sizes[i] < 0x150 ? QByteArray(sizes[i], 'x')
                                       : makeRom({.length = sizes[i], .romSizeCode = 0}));
        showWindow();
    }

    // The window on folder_, shown; with `scanned`, once the header scan has read that many
    // entries, so that their lengths, traits and places are known.
    void showWindow(int scanned = 0)
    {
        in_ = std::make_unique<CurrentFolder>(folder_->path());
        form_ = std::make_unique<Form1>(platform_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        if (scanned > 0)
            QTRY_VERIFY(!ui().File1->item(scanned - 1)->toolTip().isEmpty());
    }

    static int distance(QColor a, QColor b)
    {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    }

    // The unselected rows whose ink, the pixel furthest from the background, is nearer the
    // disabled text colour than the text's: how near depends on how the system smooths type.
    // The focus frame is taken away first, so that its colour is not taken for ink.
    static QList<int> greyedRows(GameList& games)
    {
        const QColor grey = games.palette().color(QPalette::Disabled, QPalette::Text);
        const QColor text = games.palette().color(QPalette::Text);
        QList<int> rows;
        for (int row = 0; row < games.count(); ++row) {
            if (games.item(row)->isSelected())
                continue;
            const QColor ink = inkOfRow(games, row);
            if (distance(ink, grey) < distance(ink, text))
                rows.append(row);
        }
        return rows;
    }

    // The pixel of a row furthest from the list's background, as drawn without a focus frame.
    static QColor inkOfRow(GameList& games, int row)
    {
        games.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        const QImage image = games.viewport()->grab().toImage();
        const QColor base = games.palette().color(QPalette::Base);
        QColor ink = base;
        const QRect rect = games.visualItemRect(games.item(row));
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (distance(pixel, base) > distance(ink, base))
                    ink = pixel;
            }
        }
        return ink;
    }

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::German)); }
    void cleanup()
    {
        form_.reset();
        in_.reset();
        folder_.reset();
    }

    void capacityThroughTheList_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("fourMbitCard");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("imageText");
        QTest::addColumn<QString>("cue");
        QTest::addRow("16 Mbit, full") << qint64(2064384) << false << false << "16 Mbit"
                                       << "Room left on the 16 Mbit card: 0 Mbit (0 KiB)";
        QTest::addRow("16 Mbit, one byte over")
            << qint64(2064385) << false << true << "16,0000076293945 Mbit"
            << "Too big for the 16 Mbit card, by 0,00000762939453125 Mbit (0,0009765625 KiB)";
        QTest::addRow("4 Mbit, full") << qint64(491520) << true << false << "4 Mbit"
                                      << "Room left on the 4 Mbit card: 0 Mbit (0 KiB)";
        QTest::addRow("4 Mbit, one byte over")
            << qint64(491521) << true << true << "4,00000762939453 Mbit"
            << "Too big for the 4 Mbit card, by 0,00000762939453125 Mbit (0,0009765625 KiB)";
    }
    void capacityThroughTheList()
    {
        QFETCH(qint64, total);
        QFETCH(bool, fourMbitCard);
        QFETCH(bool, red);
        QFETCH(QString, imageText);
        QFETCH(QString, cue);
        open(halves(total));
        if (fourMbitCard)
            QTest::mouseClick(ui().Option1, Qt::LeftButton);
        click(*ui().File1, 0);
        click(*ui().File1, 1);
        QCOMPARE(isRed(*ui().Combo2), red);
        QCOMPARE(tooBigCue(*ui().Combo2), cue);
        QCOMPARE(ui().Combo2->text(), imageText);
        QCOMPARE(ui().Combo3->text(), QStringLiteral("2"));
    }

    void figuresOfAPress()
    {
        open({524288, 1048576, 40000});
        click(*ui().File1, 0);
        click(*ui().File1, 1);
        QCOMPARE(ui().Combo1->text(), QStringLiteral("8 Mbit"));
        QCOMPARE(ui().Combo2->text(), QStringLiteral("12,25 Mbit"));
        QCOMPARE(ui().Combo3->text(), QStringLiteral("2"));

        // Deselecting leaves the game size of the entry under the focus.
        click(*ui().File1, 1);
        QCOMPARE(ui().Combo1->text(), QStringLiteral("8 Mbit"));
        QCOMPARE(ui().Combo2->text(), QStringLiteral("4,25 Mbit"));
        QCOMPARE(ui().Combo3->text(), QStringLiteral("1"));

        click(*ui().File1, 0);
        QCOMPARE(ui().Combo2->text(), QStringLiteral("0,25 Mbit"));
        QCOMPARE(ui().Combo3->text(), QString());
        QVERIFY(!isRed(*ui().Combo2));
    }

    void cardOptionsOnlyRecolour()
    {
        open({1048576, 1});
        click(*ui().File1, 0);
        const QString texts = ui().Combo1->text() + ui().Combo2->text() + ui().Combo3->text();
        QVERIFY(!isRed(*ui().Combo2));
        QTest::mouseClick(ui().Option1, Qt::LeftButton);
        QVERIFY(isRed(*ui().Combo2));
        QVERIFY(tooBigCue(*ui().Combo2).startsWith("Too big for the 4 Mbit card, by "));
        QTest::mouseClick(ui().Option2, Qt::LeftButton);
        QVERIFY(!isRed(*ui().Combo2));
        QVERIFY(tooBigCue(*ui().Combo2).startsWith("Room left on the 16 Mbit card: "));
        QCOMPARE(ui().Combo1->text() + ui().Combo2->text() + ui().Combo3->text(), texts);
    }

    // The room left on the chosen card, or how far over it the image is, in the image size's
    // tooltip and accessible description; a card chosen tells it anew.
    void roomLeft_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("onBigCard");
        QTest::addColumn<QString>("onSmallCard");
        QTest::addRow("1 MiB") << qint64(1048576)
                               << "Room left on the 16 Mbit card: 7,75 Mbit (992 KiB)"
                               << "Too big for the 4 Mbit card, by 4,25 Mbit (544 KiB)";
        QTest::addRow("16 Mbit card full")
            << qint64(2064384) << "Room left on the 16 Mbit card: 0 Mbit (0 KiB)"
            << "Too big for the 4 Mbit card, by 12 Mbit (1536 KiB)";
        QTest::addRow("one byte over the 16 Mbit card")
            << qint64(2064385)
            << "Too big for the 16 Mbit card, by 0,00000762939453125 Mbit (0,0009765625 KiB)"
            << "Too big for the 4 Mbit card, by 12,0000076293945 Mbit (1536,0009765625 KiB)";
        QTest::addRow("4 Mbit card, 40000 bytes left")
            << qint64(451520)
            << "Room left on the 16 Mbit card: 12,30517578125 Mbit (1575,0625 KiB)"
            << "Room left on the 4 Mbit card: 0,30517578125 Mbit (39,0625 KiB)";
    }
    void roomLeft()
    {
        QFETCH(qint64, total);
        QFETCH(QString, onBigCard);
        QFETCH(QString, onSmallCard);
        open(halves(total));
        click(*ui().File1, 0);
        click(*ui().File1, 1);
        QLineEdit& imageSize = *ui().Combo2;
        QCOMPARE(imageSize.toolTip(), onBigCard);
        QCOMPARE(imageSize.accessibleDescription(), onBigCard);
        QTest::mouseClick(ui().Option1, Qt::LeftButton);
        QCOMPARE(imageSize.toolTip(), onSmallCard);
        QCOMPARE(imageSize.accessibleDescription(), onSmallCard);
    }

    // Games that would no longer fit in the room left are drawn in the disabled text colour,
    // as they are seen, and stay selectable; the selected ones never are.
    void gamesBeyondTheRoomLeftAreGreyed()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        const QList<qint64> sizes = {1048576, 884736, 500000, 100000};
        for (int i = 0; i < sizes.size(); ++i)
            writeFile(folder_->filePath(QStringLiteral("g%1.gb").arg(i)),
                      makeRom({.length = sizes[i], .romSizeCode = 0, .seed = char('a' + i)}));
        showWindow(4);
        GameList& games = *ui().File1;
        const QColor grey = games.palette().color(QPalette::Disabled, QPalette::Text);
        const QColor text = games.palette().color(QPalette::Text);
        QVERIFY(distance(grey, text) >= 60);
        const auto greyed = [&] { return greyedRows(games); };

        click(games, 0); // 1015808 bytes left: all fit
        QCOMPARE(greyed(), QList<int>());
        click(games, 1); // 131072 left
        QCOMPARE(greyed(), QList<int>({2}));
        QTest::mouseClick(ui().Option1, Qt::LeftButton); // over the 4 Mbit card
        QCOMPARE(greyed(), QList<int>({2, 3}));
        click(games, 2); // still selectable
        QVERIFY(games.item(2)->isSelected());
        QCOMPARE(greyed(), QList<int>({3}));

        QTest::mouseClick(ui().Option2, Qt::LeftButton); // still over the 16 Mbit card
        QCOMPARE(greyed(), QList<int>({3}));
        click(games, 1); // 515808 bytes left
        QCOMPARE(greyed(), QList<int>({1}));
    }

    // On a dark palette whose disabled text reads at about 2:1, a greyed game is still read:
    // its ink as drawn stands out at 4.5:1, and still apart from the games that fit.
    void greyedGamesReadOnADarkPalette()
    {
        const QPalette before = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        QPalette dark = before;
        const QColor base(40, 40, 40);
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        dark.setColor(QPalette::Base, base);
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::Disabled, QPalette::Text, QColor(90, 90, 90));
        QApplication::setPalette(dark);
        QVERIFY(contrastRatio(QColor(90, 90, 90), base) < 2.5);

        folder_ = std::make_unique<QTemporaryDir>();
        const QList<qint64> sizes = {1048576, 884736, 500000};
        for (int i = 0; i < sizes.size(); ++i)
            writeFile(folder_->filePath(QStringLiteral("g%1.gb").arg(i)),
                      makeRom({.length = sizes[i], .romSizeCode = 0, .seed = char('a' + i)}));
        showWindow(3);
        GameList& games = *ui().File1;
        click(games, 0);
        click(games, 1); // 131072 bytes left: the third no longer fits
        const QColor greyed = inkOfRow(games, 2);
        QVERIFY2(contrastRatio(greyed, base) >= 4.5, qPrintable(greyed.name()));
        QVERIFY2(distance(greyed, Qt::white) >= 60, qPrintable(greyed.name()));
        click(games, 1);
        QVERIFY2(contrastRatio(inkOfRow(games, 2), base) >= 10, qPrintable(greyed.name()));
    }

    // A game whose length fits the room left but whose place does not is greyed as well: a
    // trimmed game that declares 256 KiB starts only at a multiple of it, and behind 288 KiB
    // the next such place on the 4 Mbit card is past its end.
    void gamesWhosePlaceDoesNotFitAreGreyed()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        writeFile(folder_->filePath("g0.gb"),
                  makeRom({.length = 262144, .romSizeCode = 0, .seed = 'a'}));
        writeFile(folder_->filePath("g1.gb"),
                  makeRom({.length = 204800, .romSizeCode = 3, .seed = 'b'}));
        writeFile(folder_->filePath("g2.gb"), makeRom({.length = 204800, .romSizeCode = 0}));
        showWindow(3);
        GameList& games = *ui().File1;
        QTest::mouseClick(ui().Option1, Qt::LeftButton);
        click(games, 0); // 229376 bytes left, behind 288 KiB
        QCOMPARE(greyedRows(games), QList<int>({1}));
        QCOMPARE(ui().Combo2->text(), QStringLiteral("2,25 Mbit"));
    }

    // What the selected games will meet on the card, in the count's tooltip and in a line of
    // the status bar, as the scan found them against the menu template of the program folder.
    void notesFollowTheSelection()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        writeFile(folder_->filePath("Dorvel.16m"), makeRom({.title = "MENU", .seed = 'M'}));
        // A whole card kit: no notice of what the folder lacks takes the line.
        installProgram(QCoreApplication::applicationFilePath(), folder_->filePath("GBT"));
        writeFile(folder_->filePath("a.gb"),
                  makeRom({.cartridgeType = 0x1B, .ramSizeCode = 0x02, .seed = 'a'}));
        writeFile(folder_->filePath("b.gb"), makeRom({.seed = 'b'}));
        writeFile(
            folder_->filePath("c.gbc"),
            makeRom({.colourFlag = 0x80, .cartridgeType = 0x10, .ramSizeCode = 0x03, .seed = 'c'}));
        showWindow(3);
        GameList& games = *ui().File1;

        auto* line = form_->findChild<QLabel*>("SelectionNotes");
        QVERIFY(line);
        // What shows of the line, whole and inside the window.
        const auto seen = [&]() -> QString {
            if (!line->isVisible())
                return {};
            if (line->fontMetrics().horizontalAdvance(line->text()) > line->width())
                return "wider than its room: " + line->text();
            const QRect inWindow(line->mapTo(form_.get(), QPoint()), line->size());
            if (!form_->rect().contains(inWindow))
                return "outside the window: " + line->text();
            return line->text();
        };

        click(games, 0);
        click(games, 1);
        QCOMPARE(ui().Combo3->toolTip(), QString());
        QCOMPARE(seen(), QString());
        click(games, 2);
        const QString all = "What the games will meet on the card:\n\n"
                            "2 games keep saves; on a card whose save memory all games share, "
                            "saving in one can overwrite another's: a.gb, c.gbc\n"
                            "runs without colour behind the monochrome menu: c.gbc\n"
                            "its clock will not run (the card has no clock): c.gbc";
        QCOMPARE(ui().Combo3->toolTip(), all);
        QCOMPARE(line->toolTip(), all);
        QCOMPARE(seen(), "On the card: 2 keep saves; 1 without colour; 1 with a clock");
        click(games, 0);
        QCOMPARE(ui().Combo3->toolTip(), "What the games will meet on the card:\n\n"
                                         "runs without colour behind the monochrome menu: c.gbc\n"
                                         "its clock will not run (the card has no clock): c.gbc");
        QCOMPARE(seen(), "On the card: 1 without colour; 1 with a clock");

        // The line concerns the selection: the send view does not show it, and a confirmation
        // stands in front of it until the selection is back.
        form_->Snd_Click();
        QCOMPARE(seen(), QString());
        form_->Command2_Click();
        QCOMPARE(seen(), "On the card: 1 without colour; 1 with a clock");
        form_->statusBar()->showMessage("a confirmation");
        QCOMPARE(seen(), QString());
    }

    // The figures follow the selection whatever changed it, so Create can trust them.
    void spaceKeyAndRefillKeepFiguresTrue()
    {
        open({65536, 200000, 300000});
        click(*ui().File1, 0);
        QTest::keyClick(ui().File1, Qt::Key_Down);
        QCOMPARE(ui().Combo3->text(), QStringLiteral("1"));
        QCOMPARE(ui().Combo1->text(), QStringLiteral("1,52587890625 Mbit")); // 200000 / 131072
        QTest::keyClick(ui().File1, Qt::Key_Space);
        QCOMPARE(ui().Combo3->text(), QStringLiteral("2"));
        QCOMPARE(ui().Combo2->text(), QStringLiteral("2,27587890625 Mbit")); // 298304 / 131072

        QDir(folder_->path()).mkdir("sub");
        QVERIFY(openFolder(*form_, folder_->filePath("sub")));
        QCOMPARE(ui().Combo3->text(), QString());
        QCOMPARE(ui().Combo2->text(), QStringLiteral("0,25 Mbit"));
    }

    // The room left on the chosen card, in a few words under the count, where it can be seen
    // without a tooltip; white on the window's black.
    void theRoomLeftIsShown_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<int>("selected"); // the first N games
        QTest::addColumn<bool>("fourMbit");
        QTest::addColumn<QString>("room");
        // 2097152 - 32768 bytes = 15.75 Mbit; less 1048576 bytes = 7.75 Mbit; and 32768 +
        // 600000 - 524288 = 108480 bytes = 0.8276 Mbit over the 4 Mbit card.
        QTest::addRow("nothing selected") << QList<qint64>{1000} << 0 << false << "15,75 Mbit left";
        QTest::addRow("1 MiB selected")
            << QList<qint64>{524288, 524288} << 2 << false << "7,75 Mbit left";
        QTest::addRow("over the 4 Mbit card")
            << QList<qint64>{294912, 305088} << 2 << true << "0,83 Mbit over";
        // Rounded to two decimals, either would read "0,00 Mbit".
        QTest::addRow("one byte over the 4 Mbit card")
            << QList<qint64>{294912, 196609} << 2 << true << "1 byte over";
        QTest::addRow("600 bytes left on the 4 Mbit card")
            << QList<qint64>{294912, 196008} << 2 << true << "600 bytes left";
        QTest::addRow("the 4 Mbit card full")
            << QList<qint64>{294912, 196608} << 2 << true << "0,00 Mbit left";
    }
    void theRoomLeftIsShown()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(int, selected);
        QFETCH(bool, fourMbit);
        QFETCH(QString, room);
        open(sizes);
        for (int row = 0; row < selected; ++row)
            click(*ui().File1, row);
        if (fourMbit)
            QTest::mouseClick(ui().Option1, Qt::LeftButton);
        auto* label = form_->findChild<QLabel*>("RoomLeft");
        QCOMPARE(label->text(), room);
        QVERIFY(label->isVisible());
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        const QImage seen = label->grab().toImage();
        QCOMPARE(seen.pixelColor(0, 0), QColor(Qt::black));
        bool inked = false;
        for (int x = 0; x < seen.width() && !inked; ++x) {
            for (int y = 0; y < seen.height() && !inked; ++y)
                inked = qGray(seen.pixel(x, y)) > 200;
        }
        QVERIFY(inked); // white letters
        // Only the selection view shows it.
        form_->showNamingView();
        QVERIFY(label->isHidden());
    }

    // The theme's text colour for a fitting image, so the figure stays readable on a dark
    // palette; red for one too big, which Create still refuses.
    void imageSizeUnderADarkPalette_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("tooBig");
        QTest::addRow("fits") << qint64(2064384) << false;
        QTest::addRow("too big") << qint64(2064385) << true;
    }
    void imageSizeUnderADarkPalette()
    {
        QFETCH(qint64, total);
        QFETCH(bool, tooBig);
        const QPalette before = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        QPalette dark = before;
        dark.setColor(QPalette::Window, QColor(35, 35, 35));
        dark.setColor(QPalette::Base, QColor(60, 60, 60));
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(dark);

        open(halves(total));
        click(*ui().File1, 0);
        click(*ui().File1, 1);
        QLineEdit& imageSize = *ui().Combo2;
        // Pure red reads at 2.8:1 on this base: the figure takes a lighter red that reads.
        const QColor expected =
            tooBig ? SelectionFigures::tooBigOn(QColor(60, 60, 60)) : QColor(Qt::white);
        QCOMPARE(imageSize.palette().color(QPalette::Text), expected);
        QVERIFY(contrastRatio(expected, QColor(60, 60, 60)) >= 4.5);
        QVERIFY(!tooBig || expected.red() > expected.green());
        QCOMPARE(imageSize.palette().color(QPalette::Base), QColor(60, 60, 60));
        const QColor ink = inkOf(imageSize);
        QVERIFY2(std::abs(ink.red() - expected.red()) + std::abs(ink.green() - expected.green()) +
                         std::abs(ink.blue() - expected.blue()) <
                     60,
                 qPrintable(ink.name()));

        // The card options recolour from the theme too.
        QTest::mouseClick(ui().Option1, Qt::LeftButton);
        QCOMPARE(imageSize.palette().color(QPalette::Text),
                 SelectionFigures::tooBigOn(QColor(60, 60, 60)));
        QTest::mouseClick(ui().Option2, Qt::LeftButton);
        QCOMPARE(imageSize.palette().color(QPalette::Text), expected);

        const MessageCatcher messages;
        QTest::mouseClick(ui().Command1, Qt::LeftButton);
        QCOMPARE(messages.texts.value(0) == QStringLiteral("File is to big"), tooBig);
        QCOMPARE(ui().Command2->isHidden(), tooBig);
    }

    // A long figure shows its integer part, whichever update wrote it and wherever the user
    // left the cursor before.
    void longFiguresShowTheirStart_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addRow("game size") << QList<qint64>{1, 600000} << "Combo1"
                                   << "4,57763671875 Mbit";
        QTest::addRow("image size") << QList<qint64>{1015808, 1048577} << "Combo2"
                                    << "16,0000076293945 Mbit";
    }
    void longFiguresShowTheirStart()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(QString, box);
        QFETCH(QString, text);
        open(sizes);
        const QList<QLineEdit*> boxes = {ui().Combo1, ui().Combo2, ui().Combo3};
        for (QLineEdit* each : boxes)
            each->end(false);
        click(*ui().File1, 0);
        for (QLineEdit* each : boxes)
            each->end(false);
        click(*ui().File1, 1);
        QLineEdit& shown = *form_->findChild<QLineEdit*>(box);
        QCOMPARE(shown.text(), text);
        QVERIFY2(shown.fontMetrics().horizontalAdvance(text) > shown.width(),
                 "the figure fits the box whole; this test needs one that does not");
        for (QLineEdit* each : boxes)
            QCOMPARE(each->cursorPosition(), 0);
    }

    // Selection changes made from code are followed one by one; a press, a key or a
    // selection made as one change are worked out once, at their end.
    void eachChangeIsWorkedOutOnce()
    {
        QWidget window;
        GameList games(&window);
        FolderList folder(&window);
        QLineEdit gameSize(&window), imageSize(&window), count(&window);
        QRadioButton bigCard(&window);
        QLabel room(&window);
        bigCard.setChecked(true);
        games.setSelectionMode(QAbstractItemView::MultiSelection);
        games.setNames({"g0.gb", "g1.gb", "g2.gb"});
        SelectionFigures figures({&games, &folder, &gameSize, &imageSize, &count, &bigCard, &room});
        QSignalSpy workedOut(&figures, &SelectionFigures::workedOut);

        games.item(0)->setSelected(true);
        QCOMPARE(workedOut.size(), 1);
        QCOMPARE(count.text(), QStringLiteral("1"));

        workedOut.clear();
        games.selectNames({"g2.gb", "g1.gb", "g0.gb"});
        QCOMPARE(workedOut.size(), 1);
        QCOMPARE(count.text(), QStringLiteral("3"));
        QCOMPARE(games.currentRow(), 2);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const int row : {0, 1}) {
            workedOut.clear();
            click(games, row); // toggles the entry and moves the focus to it
            QCOMPARE(workedOut.size(), 1);
        }
        QCOMPARE(count.text(), QStringLiteral("1"));
        workedOut.clear();
        QTest::keyClick(&games, Qt::Key_Space);
        QCOMPARE(workedOut.size(), 1);
        QCOMPARE(count.text(), QStringLiteral("2"));
    }

    void everyButtonAsksTheDiskAgain_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addRow("right") << Qt::RightButton;
        QTest::addRow("middle") << Qt::MiddleButton;
    }
    void everyButtonAsksTheDiskAgain()
    {
        QFETCH(Qt::MouseButton, button);
        open({131072, 131072});
        click(*ui().File1, 0);
        click(*ui().File1, 1);
        QCOMPARE(ui().Combo2->text(), QStringLiteral("2,25 Mbit"));
        writeFile(folder_->filePath("g0.gb"), makeRom({.length = 262144, .romSizeCode = 0}));
        click(*ui().File1, 1, button);
        QCOMPARE(ui().Combo2->text(), QStringLiteral("3,25 Mbit"));
    }

    void vanishedGameCountsAsEmpty()
    {
        open({131072, 131072});
        click(*ui().File1, 0);
        QFile::remove(folder_->filePath("g0.gb"));
        click(*ui().File1, 1);
        QCOMPARE(ui().Combo3->text(), QStringLiteral("2"));
        QCOMPARE(ui().Combo2->text(), QStringLiteral("1,25 Mbit"));
    }
};

QTEST_MAIN(TestFigures)
#include "tst_figures.moc"
