// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"
#include "window/Form1.h"
#include "window/selection/FolderList.h"

#include <QTemporaryDir>

namespace {

// Resolves the path through any symbolic links, so paths built in different ways compare equal; Qt
// gives an empty string for a path that does not exist.
QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Gathers each row's text in row order, so a comparison checks order as well as content; an empty
// list gives an empty list, which joins to an empty field in state().
QStringList names(const QListWidget& list)
{
    QStringList result;
    for (int row = 0; row < list.count(); ++row)
        result.append(list.item(row)->text());
    return result;
}

// Matches the path stored under FolderList::PathRole by plain string equality, so the caller must
// spell it as the list stores it, e.g. a_ + "/games"; gives nullptr when no row matches, and every
// caller checks that before using the item.
QListWidgetItem* entryFor(const FolderList& folders, const QString& path)
{
    for (int row = 0; row < folders.count(); ++row) {
        if (folders.item(row)->data(FolderList::PathRole).toString() == path)
            return folders.item(row);
    }
    return nullptr;
}

} // namespace

// A tree of three fake volumes: "a" and "b" with games, "c" that cannot be read.
class TestNavigation : public QObject
{
    Q_OBJECT

    QTemporaryDir root_;
    // Canonical roots of the three fake volumes, filled in by initTestCase; they are canonical so
    // that they compare equal with canonical() of Dir1's path and of the current folder, even when
    // the temporary folder lies behind a link.
    QString a_, b_, c_;

    // Joins under the temporary folder as QTemporaryDir names it, not under the canonical roots.
    QString path(const QString& relative) const { return root_.filePath(relative); }

    // Every test calls this before it builds Form1, so the form is built over these three volumes;
    // c_ is marked unreadable here, and further paths can be added to the set later in a test.
    void useFakeDrives(FakePlatform& platform)
    {
        platform.drives = QList<Volume>{{a_, "A"}, {b_, "B"}, {c_, "C"}};
        platform.unreadable.insert(c_);
    }

    // setCurrentIndex alone does not emit QComboBox::activated, which Qt sends only for a user's
    // choice, so the signal is emitted by hand to act as a user picking the drive.
    void pickDrive(Form1& form, const QString& root)
    {
        const int index = Form1Controls(form).Drive1->findData(root);
        QVERIFY(index >= 0);
        Form1Controls(form).Drive1->setCurrentIndex(index);
        emit Form1Controls(form).Drive1->activated(index);
    }

    // The state navigation must keep in step, as one comparable text.
    static QString state(Form1& form)
    {
        // The fields are, in order: the drive's data, Dir1's folder, File1's names, File2's names
        // and the process's current folder. After opening games on drive a, for example, this
        // gives "a_|a_/games|GB-IMG.GB,Tetra.gb|GB-IMG.GB,Tetra.gb|a_/games".
        const Form1Controls ui(form);
        return QStringList{ui.Drive1->currentData().toString(), canonical(ui.Dir1->path()),
                           names(*ui.File1).join(u','), names(*ui.File2).join(u','),
                           canonical(QDir::currentPath())}
            .join(u'|');
    }

private slots:
    // The roots are computed before the folders exist; only the temporary root has to exist for
    // canonical() to work, and the "/a" suffix is appended afterwards.
    void initTestCase()
    {
        a_ = canonical(root_.path()) + "/a";
        b_ = canonical(root_.path()) + "/b";
        c_ = canonical(root_.path()) + "/c";
        // mkpath creates the missing parents too, so "a/games/old" also makes a and a/games.
        for (const char* folder : {"a/games/old", "a/empty", "b/more", "c"})
            QVERIFY(QDir(root_.path()).mkpath(folder));
        writeFile(path("a/Zelda Like.GBC"), patterned(1000, 'z'));
        writeFile(path("a/games/Tetra.gb"), patterned(2000, 't'));
        writeFile(path("a/games/GB-IMG.GB"), patterned(3000, 'i'));
        // Dorvel.16m sits in a/games, yet the expected lists further down name only GB-IMG.GB and
        // Tetra.gb, so the file lists leave it out.
        writeFile(path("a/games/Dorvel.16m"), patterned(100, 'm'));
        writeFile(path("b/more/Pong.gbc"), patterned(4000, 'p'));
    }

    // Typing the start of a folder's name moves to it, though the chain is drawn indented.
    void typingAFolderNameSelectsIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("folder"); // under a; ".." the one that holds a
        QTest::addRow("a sub-folder") << "ga"
                                      << "games";
        QTest::addRow("another one, case-blind") << "E"
                                                 << "empty";
        // QTemporaryDir's default name begins with the application's name, which here is the test
        // program's, so "tst_nav" matches the folder that holds a; QDir::cleanPath folds a_ +
        // "/.." to that folder.
        QTest::addRow("up the chain") << "tst_nav"
                                      << "..";
    }
    void typingAFolderNameSelectsIt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, folder);
        const CurrentFolder in(a_);
        FakePlatform platform;
        useFakeDrives(platform);
        Form1 form(platform);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        FolderList& folders = *Form1Controls(form).Dir1;
        // Key clicks go to the list itself, and the form is shown and active first, so they are
        // handled as a user's typing would be.
        folders.setFocus();
        QTest::keyClicks(&folders, typed);
        const QString path = QDir::cleanPath(a_ + "/" + folder);
        QCOMPARE(folders.currentItem()->data(FolderList::PathRole).toString(), path);
        // The item's text is the bare folder name, with no indentation in it, even though the
        // chain is drawn indented.
        QCOMPARE(folders.currentItem()->text(), QFileInfo(path).fileName());
        QCOMPARE(folders.path(), a_); // chosen, not opened
    }

    void openingAFolderMovesEverything_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::addRow("double-click") << false;
        QTest::addRow("Enter") << true;
    }
    void openingAFolderMovesEverything()
    {
        QFETCH(bool, byKeyboard);
        const CurrentFolder in(a_);
        FakePlatform platform;
        useFakeDrives(platform);
        Form1 form(platform);
        form.show();
        const Form1Controls ui(form);
        // A file is selected before the move so that the test can show the move clears it.
        ui.File1->item(0)->setSelected(true);

        const QString games = a_ + "/games";
        QListWidgetItem* entry = entryFor(*ui.Dir1, games);
        QVERIFY(entry);
        if (byKeyboard) {
            ui.Dir1->setCurrentItem(entry);
            QTest::keyClick(ui.Dir1, Qt::Key_Return);
        } else {
            // A real double-click: press and release, then the second press.
            const QPoint at = ui.Dir1->visualItemRect(entry).center();
            QTest::mouseClick(ui.Dir1->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(ui.Dir1->viewport(), Qt::LeftButton, {}, at);
        }

        // Every part moves together: the drive stays a, Dir1 and the process's current folder
        // become games, and both lists show that folder's files.
        QCOMPARE(state(form), a_ + "|" + games + "|GB-IMG.GB,Tetra.gb|GB-IMG.GB,Tetra.gb|" + games);
        QVERIFY(ui.File1->selectedItems().isEmpty());
        // The chain down to the folder, then its sub-folders.
        QCOMPARE(ui.Dir1->currentItem()->data(FolderList::PathRole).toString(), games);
        // The only sub-folder of games is old, so it is the last row; the first row is the real
        // file system's root, not the fake drive's root.
        QCOMPARE(ui.Dir1->item(ui.Dir1->count() - 1)->data(FolderList::PathRole).toString(),
                 games + "/old");
        QCOMPARE(ui.Dir1->item(0)->data(FolderList::PathRole).toString(), QDir::rootPath());
    }

    // Each drive remembers the folder it was left in, and the process's current folder follows
    // every move, so a bare file name resolves in the folder on screen.
    void aFileIsFoundByBareNameAfterAnyMoves()
    {
        const CurrentFolder in(a_);
        FakePlatform platform;
        useFakeDrives(platform);
        Form1 form(platform);

        QVERIFY(openFolder(form, a_ + "/games"));
        pickDrive(form, b_);
        QVERIFY(openFolder(form, b_ + "/more"));
        pickDrive(form, a_); // back where this drive was left
        QCOMPARE(canonical(Form1Controls(form).Dir1->path()), a_ + "/games");
        // A relative name resolves against the current folder, so this shows that going back to
        // drive a also moved the current folder back to a/games.
        QVERIFY(QFile::exists("Tetra.gb"));
        pickDrive(form, b_);
        QCOMPARE(canonical(Form1Controls(form).Dir1->path()), b_ + "/more");
        QVERIFY(QFile::exists("Pong.gbc"));
        QVERIFY(openFolder(form, a_ + "/empty"));
        // The folder has no files, yet the current folder still moves to it.
        QCOMPARE(Form1Controls(form).File1->count(), 0);
        QCOMPARE(canonical(QDir::currentPath()), a_ + "/empty");
    }

    void aDriveOpensAtItsRootTheFirstTime()
    {
        const CurrentFolder in(a_ + "/games");
        FakePlatform platform;
        useFakeDrives(platform);
        Form1 form(platform);
        pickDrive(form, b_);
        // Drive b's root holds only the folder more, so both file lists are empty, which gives the
        // two empty fields "||".
        QCOMPARE(state(form), b_ + "|" + b_ + "|||" + b_);
    }

    void aDriveWhoseFolderHasGoneOpensAboveIt()
    {
        QVERIFY(QDir(a_).mkpath("games/deep/deeper"));
        const CurrentFolder in(a_ + "/games");
        FakePlatform platform;
        useFakeDrives(platform);
        Form1 form(platform);
        QVERIFY(openFolder(form, a_ + "/games/deep/deeper"));
        pickDrive(form, b_);
        // Removing deep also returns a/games to the tree the other tests expect; drive a then
        // opens at games, the nearest folder that still exists.
        QVERIFY(QDir(a_ + "/games/deep").removeRecursively());
        pickDrive(form, a_);
        QCOMPARE(state(form),
                 a_ + "|" + a_ + "/games|GB-IMG.GB,Tetra.gb|GB-IMG.GB,Tetra.gb|" + a_ + "/games");
        // Where nothing up to the drive's root can be read, everything stays where it was.
        QVERIFY(openFolder(form, b_ + "/more"));
        pickDrive(form, a_);
        // The paths are marked unreadable after the form was built, so the form has to ask the
        // platform again on each pick for the state to stay unchanged.
        platform.unreadable.insert(b_ + "/more");
        platform.unreadable.insert(b_);
        const QString before = state(form);
        pickDrive(form, b_);
        QCOMPARE(state(form), before);
    }

    void whatCannotBeReadLeavesEverythingWhereItWas_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addRow("drive that cannot be read") << "drive c";
        QTest::addRow("folder that cannot be read") << "folder";
        QTest::addRow("folder that vanished") << "vanished";
    }
    void whatCannotBeReadLeavesEverythingWhereItWas()
    {
        QFETCH(QString, target);
        const CurrentFolder in(a_ + "/games");
        FakePlatform platform;
        useFakeDrives(platform);
        MessageCatcher messages;
        Form1 form(platform);
        // Row 1 in a/games is Tetra.gb, because GB-IMG.GB sorts first; this selection, like the
        // Combo3 text, must survive the failed move.
        Form1Controls(form).File1->item(1)->setSelected(true);
        const QString before = state(form);
        const QString figures = Form1Controls(form).Combo3->text();

        if (target == "drive c") {
            pickDrive(form, c_);
        } else if (target == "folder") {
            platform.unreadable.insert(a_ + "/games/old");
            QVERIFY(!openFolder(form, a_ + "/games/old"));
        } else {
            QVERIFY(QDir(a_ + "/games/old").removeRecursively());
            // Once the folder is gone there is nothing to double-click, so the list's request is
            // emitted directly, as the list would emit it.
            emit Form1Controls(form).Dir1->openRequested(a_ + "/games/old");
            // Restores the folder, so that later tests find the tree as initTestCase left it.
            QDir(a_).mkpath("games/old");
        }

        QCOMPARE(state(form), before);
        QCOMPARE(Form1Controls(form).File1->selectedItems().size(), 1);
        QCOMPARE(Form1Controls(form).Combo3->text(), figures);
        // No message is shown for any of the three cases: the failure leaves no sign at all.
        QVERIFY(messages.texts.isEmpty());
    }

    void sendViewListsImagesWrittenSince()
    {
        const CurrentFolder in(a_ + "/games");
        FakePlatform platform;
        useFakeDrives(platform);
        Form1 form(platform);
        Form1Controls(form).Snd->trigger();
        Form1Controls(form)
            .File2->findItems("Tetra.gb", Qt::MatchExactly)
            .first()
            ->setSelected(true);
        // Written after the first walk, so it can appear only if cre and then Snd rebuild the
        // list; it sorts first, and the Tetra.gb selection has to survive the rebuild.
        writeFile(a_ + "/games/Another.gb", "new");
        Form1Controls(form).cre->trigger();
        Form1Controls(form).Snd->trigger();
        // Its walk over: on Windows a file it holds open cannot be removed.
        waitForImageWalk(form);
        QCOMPARE(names(*Form1Controls(form).File2),
                 QStringList({"Another.gb", "GB-IMG.GB", "Tetra.gb"}));
        QCOMPARE(Form1Controls(form).File2->selectedItems().value(0)->text(),
                 QStringLiteral("Tetra.gb"));
        // Removed so that a/games holds only its first three files for the other tests.
        QFile::remove(a_ + "/games/Another.gb");
    }

    // A list of 100,000 names is not built again when nothing has changed.
    void sendViewKeepsAnUnchangedList()
    {
        const CurrentFolder in(a_ + "/games");
        FakePlatform platform;
        useFakeDrives(platform);
        Form1 form(platform);
        const Form1Controls ui(form);
        ui.Snd->trigger();
        waitForImageWalk(form);
        // A new item would not carry this tag, so finding it after the second walk shows that the
        // very same item was kept.
        ui.File2->item(0)->setData(Qt::UserRole, "this very item");
        ui.cre->trigger();
        ui.Snd->trigger();
        waitForImageWalk(form);
        QCOMPARE(ui.File2->item(0)->data(Qt::UserRole).toString(),
                 QStringLiteral("this very item"));
    }

    void namingAndSendViewsNavigateToo()
    {
        const CurrentFolder in(a_);
        FakePlatform platform;
        useFakeDrives(platform);
        Form1 form(platform);
        Form1Controls(form).Snd->trigger();
        Form1Controls(form).File1->item(0)->setSelected(true);
        QVERIFY(openFolder(form, a_ + "/games"));
        // In the send view File1 is hidden, yet the move still clears its selection and File2
        // follows the folder.
        QVERIFY(Form1Controls(form).File1->isHidden());
        QVERIFY(Form1Controls(form).File1->selectedItems().isEmpty());
        QCOMPARE(names(*Form1Controls(form).File2), QStringList({"GB-IMG.GB", "Tetra.gb"}));
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
