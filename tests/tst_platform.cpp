#include "TestSupport.h"
#include "platform/FileNames.h"
#include "selection/Navigation.h"

#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void findsFilesWhateverTheirCase_data()
    {
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<QString>("asked");
        QTest::addRow("same case") << "gbt.pif"
                                   << "gbt.pif";
        QTest::addRow("upper case on disk") << "GBT.PIF"
                                            << "gbt.pif";
        QTest::addRow("mixed case on disk") << "Gbt.Pif"
                                            << "gbt.pif";
        QTest::addRow("name with blanks") << "Big Quest.GBC"
                                          << "big quest.gbc";
    }
    void findsFilesWhateverTheirCase()
    {
        QFETCH(QString, onDisk);
        QFETCH(QString, asked);
        QTemporaryDir dir;
        writeFile(dir.filePath(onDisk), "x");
        SystemPlatform platform;
        QCOMPARE(platform.findFile(dir.path(), asked), folderPrefix(dir.path()) + onDisk);
        QCOMPARE(platform.findFile(dir.path(), "other.pif"), QString());
    }

    void findsTheTransferProgram()
    {
        QTemporaryDir dir;
        SystemPlatform platform;
        QCOMPARE(platform.findProgram(dir.path(), "GBT"), QString());
        QVERIFY(QDir(dir.path()).mkdir("gbt")); // a folder is no program
        QCOMPARE(platform.findProgram(dir.path(), "GBT"), QString());
#ifndef Q_OS_WIN
        QDir(dir.path()).rmdir("gbt");
        writeFile(dir.filePath("gbt"), "#!/bin/sh\n");
        QCOMPARE(platform.findProgram(dir.path(), "GBT"), folderPrefix(dir.path()) + "gbt");
#endif
    }

    void listsGamesCaseBlindSortedWithoutHiddenFiles()
    {
        QTemporaryDir dir;
        for (const char* name : {"GB-IMG.GB", "Dorvel.16m", "game10.gb", "game9.GBC", "Alpha.gbc",
                                 "beta.Gb", ".hidden.gb", ".GB-IMG.GB.k3Zq9T", "notes.txt"})
            writeFile(dir.filePath(name), "x");
        QVERIFY(QDir(dir.path()).mkdir("Sub 2"));
        QVERIFY(QDir(dir.path()).mkdir("sub 10"));
        QVERIFY(QDir(dir.path()).mkdir("a folder.gb"));

        SystemPlatform platform;
        const std::optional<FolderContents> contents = platform.readFolder(dir.path(), GamePattern);
        QVERIFY(contents);
        QCOMPARE(contents->files,
                 QStringList({"Alpha.gbc", "beta.Gb", "game9.GBC", "game10.gb", "GB-IMG.GB"}));
        QCOMPARE(contents->folders, QStringList({"a folder.gb", "Sub 2", "sub 10"}));
    }

    // Links count as what they lead to; what is neither file nor folder is not listed.
    void listsWhatLinksLeadTo()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir dir;
        writeFile(dir.filePath("real.gb"), "x");
        QVERIFY(QDir(dir.path()).mkdir("real folder"));
        QVERIFY(QFile::link(dir.filePath("real.gb"), dir.filePath("link.gb")));
        QVERIFY(QFile::link(dir.filePath("real folder"), dir.filePath("linked folder")));
        QVERIFY(QFile::link(dir.filePath("nothing"), dir.filePath("dangling.gb")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.gb")).constData(), 0600), 0);

        SystemPlatform platform;
        const std::optional<FolderContents> contents = platform.readFolder(dir.path(), GamePattern);
        QVERIFY(contents);
        QCOMPARE(contents->files, QStringList({"link.gb", "real.gb"}));
        QCOMPARE(contents->folders, QStringList({"linked folder", "real folder"}));
#else
        QSKIP("links and pipes of the Unix kind");
#endif
    }

    void unreadableFolderIsNoEmptyFolder()
    {
        QTemporaryDir dir;
        SystemPlatform platform;
        QVERIFY(!platform.readFolder(dir.filePath("gone"), GamePattern));
        writeFile(dir.filePath("plain.gb"), "x");
        QVERIFY(!platform.readFolder(dir.filePath("plain.gb"), GamePattern));
    }

    void currentFolderFollows()
    {
        QTemporaryDir dir;
        SystemPlatform platform;
        const CurrentFolder keep(QDir::currentPath());
        QVERIFY(platform.setCurrentFolder(dir.path()));
        QCOMPARE(QFileInfo(platform.currentFolder()).canonicalFilePath(),
                 QFileInfo(dir.path()).canonicalFilePath());
        QVERIFY(!platform.setCurrentFolder(dir.filePath("gone")));
    }

#ifdef Q_OS_LINUX
#ifdef Q_OS_UNIX
    // Whether any program took the text file is told by xdg-open's status, which may come
    // long after the call has returned.
    void textFileWithoutAnEditor_data()
    {
        QTest::addColumn<QString>("opener"); // the script standing in for xdg-open; empty: none
        QTest::addColumn<bool>("failed");
        QTest::addRow("a program took it") << "exit 0" << false;
        QTest::addRow("no program for text files") << "exit 3" << true;
        QTest::addRow("no xdg-open at all") << "" << true;
    }
    void textFileWithoutAnEditor()
    {
        QFETCH(QString, opener);
        QFETCH(bool, failed);
        QTemporaryDir bin;
        const QString log = bin.filePath("opened");
        if (!opener.isEmpty()) {
            writeFile(bin.filePath("xdg-open"),
                      QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" >'%1'\n%2\n")
                          .arg(log, opener)
                          .toUtf8());
            QFile::setPermissions(bin.filePath("xdg-open"),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
        SystemPlatform platform;
        bool told = false;
        platform.openTextFile("/card folder/ReadMe.TXT", [&] { told = true; });
        qputenv("PATH", path);
        if (!opener.isEmpty())
            QTRY_COMPARE(readFile(log), QByteArray("/card folder/ReadMe.TXT"));
        if (failed) {
            QTRY_VERIFY(told);
        } else {
            QTest::qWait(100); // time enough for a status to arrive
            QVERIFY(!told);
        }
    }
#endif

    void volumesLeaveOutThePlumbing()
    {
        SystemPlatform platform;
        QStringList roots;
        for (const Volume& volume : platform.volumes())
            roots.append(volume.root);
        QVERIFY(roots.contains("/"));
        for (const QString& root : roots) {
            QVERIFY2(!root.startsWith("/proc") && !root.startsWith("/sys") &&
                         !root.startsWith("/dev") && !root.startsWith("/run/user"),
                     qPrintable(root));
        }
    }
#endif
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
