// SPDX-License-Identifier: GPL-3.0-or-later
// Files and folders dropped on the main window, as a file manager hands them over.
#include "RomFixtures.h"
#include "TestSupport.h"
#include "window/Form1.h"

#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>

class TestDrop : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<CurrentFolder> in_;
    FakePlatform platform_;
    std::unique_ptr<Form1> form_;

    Form1Controls ui() { return Form1Controls(*form_); }
    QString path(const QString& relative) const
    {
        return QFileInfo(root_->path()).canonicalFilePath() + u'/' + relative;
    }

    // Drops the paths on the game list; those with a scheme are taken as URLs.
    bool drop(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& each : paths)
            urls.append(each.contains(u':') ? QUrl(each) : QUrl::fromLocalFile(path(each)));
        return dropUrls(*ui().File1->viewport(), urls);
    }

    QStringList selectedGames()
    {
        QStringList names;
        for (int row = 0; row < ui().File1->count(); ++row) {
            if (ui().File1->item(row)->isSelected())
                names.append(ui().File1->item(row)->text());
        }
        return names;
    }

private slots:
    void init()
    {
        root_ = std::make_unique<QTemporaryDir>();
        for (const char* folder : {"program", "one/inner", "two"})
            QDir(root_->path()).mkpath(folder);
        // Each declares 32 KiB, so that they stand one after another where the card starts them.
        writeFile(path("one/Alpha.gb"), makeRom({.length = 131072, .romSizeCode = 0, .seed = 'a'}));
        writeFile(path("one/Beta.GBC"), makeRom({.length = 262144, .romSizeCode = 0, .seed = 'b'}));
        writeFile(path("one/Gamma.gB"), makeRom({.length = 65536, .romSizeCode = 0, .seed = 'c'}));
        writeFile(path("one/notes.txt"), "notes");
        writeFile(path("two/Delta.gb"), QByteArray(131072, 'd'));
        in_ = std::make_unique<CurrentFolder>(path("program"));
        form_ = std::make_unique<Form1>(platform_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    void cleanup()
    {
        form_.reset();
        in_.reset();
        root_.reset();
    }

    void dropOpensAndSelects_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("folder");    // shown afterwards
        QTest::addColumn<QStringList>("games"); // selected afterwards
        QTest::addColumn<QString>("gameSize");  // of the entry under the focus
        QTest::addColumn<QString>("count");

        QTest::addRow("games from one folder")
            << QStringList{"one/Gamma.gB", "one/Alpha.gb"} << true << "one"
            << QStringList{"Alpha.gb", "Gamma.gB"} << "0.5 Mbit"
            << "2";
        QTest::addRow("games from two folders")
            << QStringList{"two/Delta.gb", "one/Alpha.gb", "one/Beta.GBC"} << true << "two"
            << QStringList{"Delta.gb"} << "1 Mbit"
            << "1";
        QTest::addRow("a game among other things")
            << QStringList{"one/notes.txt", "one", "one/Beta.GBC"} << true << "one"
            << QStringList{"Beta.GBC"} << "2 Mbit"
            << "1";
        QTest::addRow("a folder") << QStringList{"one/inner"} << true << "one/inner"
                                  << QStringList{} << ""
                                  << "";
        QTest::addRow("two folders")
            << QStringList{"two", "one"} << true << "two" << QStringList{} << ""
            << "";
        QTest::addRow("a file that is no game")
            << QStringList{"one/notes.txt"} << false << "program" << QStringList{} << ""
            << "";
        QTest::addRow("no local file") << QStringList{"https://example.org/Alpha.gb"} << false
                                       << "program" << QStringList{} << ""
                                       << "";
    }
    void dropOpensAndSelects()
    {
        QFETCH(QStringList, dropped);
        QFETCH(bool, taken);
        QFETCH(QString, folder);
        QFETCH(QStringList, games);
        QFETCH(QString, gameSize);
        QFETCH(QString, count);
        QLocale::setDefault(QLocale(QLocale::English));

        QCOMPARE(drop(dropped), taken);
        QCOMPARE(ui().Dir1->path(), path(folder));
        QCOMPARE(QDir::currentPath(), path(folder));
        QCOMPARE(selectedGames(), games);
        QCOMPARE(ui().Combo1->text(), gameSize);
        QCOMPARE(ui().Combo3->text(), count);
    }

    // Games that come in by a drop are told of in the notes line as soon as the scan has read
    // them, without a click; what will not work counts as Create's question counts it.
    void theNotesFollowADrop()
    {
        writeFile(path("one/save1.gb"),
                  makeRom({.cartridgeType = 0x1B, .ramSizeCode = 0x02, .seed = 's'}));
        writeFile(path("one/save2.gb"),
                  makeRom({.cartridgeType = 0x1B, .ramSizeCode = 0x02, .seed = 't'}));
        writeFile(path("one/junk.gb"), QByteArray(40000, 'j'));
        QVERIFY(drop({"one/save1.gb", "one/save2.gb", "one/junk.gb"}));
        auto* line = form_->findChild<QLabel*>("SelectionNotes");
        QVERIFY(line);
        QTRY_COMPARE(line->text(), QStringLiteral("On the card: 1 will not run; 2 keep saves"));
        QVERIFY(ui().Combo3->toolTip().contains("junk.gb"));
    }

    // The figures of a drop are those a press would give, so Create can go on from them.
    void dropThenCreate()
    {
        writeFile(path("program/Dorvel.16m"), patterned(32768, 'm'));
        const MessageCatcher messages;
        QVERIFY(drop({"one/Beta.GBC", "one/Alpha.gb"}));
        QCOMPARE(ui().Combo2->text(), QLocale().toString(3.25) + " Mbit");
        QTest::mouseClick(ui().Command1, Qt::LeftButton);
        QVERIFY(!ui().Command2->isHidden()); // the naming view
        QTest::mouseClick(ui().Command1, Qt::LeftButton);
        QCOMPARE(readFile(path("one/GB-IMG.GB")), patterned(32768, 'm') +
                                                      readFile(path("one/Alpha.gb")) +
                                                      readFile(path("one/Beta.GBC")));
    }

    // The naming view's folder is the image's destination; a drop must not move it.
    void nothingIsTakenInTheNamingView()
    {
        QVERIFY(openFolder(*form_, path("one")));
        form_->showNamingView();
        QVERIFY(!drop({"two/Delta.gb"}));
        QVERIFY(!drop({"two"}));
        QCOMPARE(ui().Dir1->path(), path("one"));
        QVERIFY(selectedGames().isEmpty());
        // The refusal says why, where the user looks.
        QCOMPARE(form_->statusBar()->currentMessage(),
                 QString("Nothing can be dropped while an image is named: press Abort, then "
                         "drop the games."));
    }

    // A drag of files that are neither games nor folders is refused, and says what is taken.
    void onlyGamesAndFoldersAreTaken()
    {
        writeFile(path("one/notes.txt"), "x");
        QVERIFY(!drop({"one/notes.txt"}));
        QCOMPARE(form_->statusBar()->currentMessage(),
                 QString("Only games, archives of one game and folders can be dropped here."));
    }

    // Games are picked in the selection view, which a drop of games brings back; a folder
    // dropped in the send view lists its images there.
    void dropInTheSendView()
    {
        ui().Snd->trigger();
        QVERIFY(drop({"two"}));
        QVERIFY(!ui().File2->isHidden());
        QCOMPARE(ui().File2->count(), 1);
        QVERIFY(drop({"one/Alpha.gb"}));
        QVERIFY(ui().File2->isHidden());
        QVERIFY(!ui().File1->isHidden() && !ui().Command1->isHidden());
        QCOMPARE(selectedGames(), QStringList{"Alpha.gb"});
    }
};

QTEST_MAIN(TestDrop)
#include "tst_drop.moc"
