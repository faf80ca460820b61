// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"
#include "core/image/PackImage.h"
#include "core/selection/SizeAccounting.h"
#include "platform/BusyRetry.h"
#include "platform/FileNames.h"
#include "platform/SafeFiles.h"
#include "platform/Wildcards.h"
#include "window/selection/Navigation.h"

#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

#ifdef Q_OS_UNIX
namespace {

// A text made of UTF-16 code units, as a name decodes to.
QString units(std::initializer_list<char16_t> codes)
{
    // Appends each code unit as it is given, so a lone surrogate such as 0xDCE9 goes into the text
    // unpaired, which is how the rows below spell names that are not UTF-8.
    QString text;
    for (const char16_t code : codes)
        text.append(QChar(code));
    return text;
}

} // namespace
#endif

// Tests of the file, folder, name and process calls the rest of the program reaches through
// SystemPlatform and the platform helpers, each on a real temporary folder.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    // Every asked spelling is lower case, while the disk holds upper, mixed and blank-containing
    // spellings of the same name.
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
        // The result carries the spelling found on the disk, not the one asked, behind
        // folderPrefix of the folder; a name with no file gives an empty string.
        QCOMPARE(platform.findFile(dir.path(), asked), folderPrefix(dir.path()) + onDisk);
        QCOMPARE(platform.findFile(dir.path(), "other.pif"), QString());
    }

    void findsTheTransferProgram()
    {
        QTemporaryDir dir;
        SystemPlatform platform;
        // An empty folder has no program, so the result is empty rather than a guessed path.
        QCOMPARE(platform.findProgram(dir.path(), "GBT"), QString());
        QVERIFY(QDir(dir.path()).mkdir("gbt")); // a folder is no program
        QCOMPARE(platform.findProgram(dir.path(), "GBT"), QString());
        // On Unix the program below is also called "gbt", so the folder must go first or the file
        // could not take that name.
        QDir(dir.path()).rmdir("gbt");
        // Found whatever its case, and named as it is spelled on the disk.
#ifdef Q_OS_WIN
        const QString program = "Gbt.EXE";
#else
        const QString program = "gbt";
#endif
        writeFile(dir.filePath(program), "program");
        // Owner read and execute only, the permissions a program file has on Unix.
        QFile::setPermissions(dir.filePath(program),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QCOMPARE(platform.findProgram(dir.path(), "GBT"), folderPrefix(dir.path()) + program);
    }

    void listsGamesCaseBlindSortedWithoutHiddenFiles()
    {
        QTemporaryDir dir;
        // Two dot names are included: one like any hidden game, one shaped like the hidden name an
        // unfinished image write uses; neither may be listed.
        for (const char* name : {"GB-IMG.GB", "Dorvel.16m", "game10.gb", "game9.GBC", "Alpha.gbc",
                                 "beta.Gb", ".hidden.gb", ".GB-IMG.GB.k3Zq9T", "notes.txt"})
            writeFile(dir.filePath(name), "x");
        QVERIFY(QDir(dir.path()).mkdir("Sub 2"));
        QVERIFY(QDir(dir.path()).mkdir("sub 10"));
        QVERIFY(QDir(dir.path()).mkdir("a folder.gb"));

        SystemPlatform platform;
        const std::optional<FolderContents> contents =
            platform.readFolder(dir.path(), {GamePattern});
        QVERIFY(contents);
        // Case-blind and by number value: game9 comes before game10, beta before GB-IMG; the dot
        // files, notes.txt and Dorvel.16m do not match GamePattern or are hidden.
        QCOMPARE(contents->files,
                 QStringList({"Alpha.gbc", "beta.Gb", "game9.GBC", "game10.gb", "GB-IMG.GB"}));
        // Folders are listed whatever the pattern, even "a folder.gb", which would match it; they
        // sort case-blind and by number as the files do.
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
        // A link to a name that does not exist: it leads to neither file nor folder, so it must
        // not be listed.
        QVERIFY(QFile::link(dir.filePath("nothing"), dir.filePath("dangling.gb")));
        // A named pipe whose name matches the pattern; it must be left out of both lists.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.gb")).constData(), 0600), 0);

        SystemPlatform platform;
        const std::optional<FolderContents> contents =
            platform.readFolder(dir.path(), {GamePattern});
        QVERIFY(contents);
        // Only the real file and the link to it; dangling.gb and pipe.gb are missing.
        QCOMPARE(contents->files, QStringList({"link.gb", "real.gb"}));
        QCOMPARE(contents->folders, QStringList({"linked folder", "real folder"}));
#else
        QSKIP("links and pipes of the Unix kind");
#endif
    }

    // The image must never be written over the menu template it is read from, whatever name
    // reaches the template: another spelling where names fold case, or a hard link.
    void sameFileUnderAnyName_data()
    {
        QTest::addColumn<QString>("other");
        // Whether the spelling in that row reaches the same file as Dorvel.16m.
        QTest::addColumn<bool>("same");
        QTest::addRow("its own name") << "Dorvel.16m" << true;
        // Walks into sub and back out, so the name differs as text but reaches the same file.
        QTest::addRow("through its folder's parent") << "sub/../Dorvel.16m" << true;
        QTest::addRow("a hard link") << "link.16m" << true;
        QTest::addRow("another file") << "GB-IMG.GB" << false;
        // A name with no file behind it answers false, not an error.
        QTest::addRow("nothing there") << "gone.16m" << false;
        // The system says whether that spelling reaches the file.
        QTest::addRow("another case") << "DORVEL.16M" << true;
    }
    void sameFileUnderAnyName()
    {
        QFETCH(QString, other);
        QFETCH(bool, same);
        QTemporaryDir dir;
        // The folder must exist for "sub/../" to lead anywhere, since each part of the path is
        // looked up.
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        writeFile(dir.filePath("Dorvel.16m"), "template");
        // Same contents as the template, so a match by bytes alone would wrongly call it the same
        // file.
        writeFile(dir.filePath("GB-IMG.GB"), "template");
        // Native separators, as CreateHardLinkW is handed the text unchanged.
        const QString linked = QDir::toNativeSeparators(dir.filePath("link.16m"));
        const QString target = QDir::toNativeSeparators(dir.filePath("Dorvel.16m"));
#ifdef Q_OS_WIN
        QVERIFY(
            CreateHardLinkW(linked.toStdWString().c_str(), target.toStdWString().c_str(), nullptr));
#else
        QCOMPARE(
            ::link(QFile::encodeName(target).constData(), QFile::encodeName(linked).constData()),
            0);
#endif
        // On a case-blind file system this spelling reaches the file; on a case-sensitive one
        // nothing is there, so the expected answer is taken from the system.
        if (other == "DORVEL.16M")
            same = QFileInfo::exists(dir.filePath(other));

        InputFile file;
        // The template is held open first, and each other name is compared against that open file.
        QVERIFY(file.open(dir.filePath("Dorvel.16m")));
        QCOMPARE(file.isSameFileAs(dir.filePath(other)), same);
    }

    // An unfinished write has a hidden name (or none) that no list shows, and leaves nothing
    // when it is given up.
    void aWriteUnderWayShowsInNoList()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("game.gb"), "x");
        // Every entry, hidden and system ones too, so a temporary file could not escape the check.
        const auto everything = [&] {
            return QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name);
        };
        SystemPlatform platform;
        {
            OutputFile image;
            QVERIFY(image.open(dir.filePath("GB-IMG.GB")));
            QVERIFY(image.write("image", 5));
            const std::optional<FolderContents> listed =
                platform.readFolder(dir.path(), {GamePattern});
            QVERIFY(listed);
            QCOMPARE(listed->files, QStringList({"game.gb"}));
            // A dot, the target name, a dot and six more characters make 17, as 11 + 6; the only
            // other entry allowed while writing.
            for (const QString& name : everything()) {
                if (name != "game.gb")
                    QVERIFY2(name.startsWith(".GB-IMG.GB.") && name.size() == 17, qPrintable(name));
            }
        }
        // Nothing is left of the abandoned write.
        QCOMPARE(everything(), QStringList({"game.gb"}));
        OutputFile image;
        QVERIFY(image.open(dir.filePath("GB-IMG.GB")));
        QVERIFY(image.write("image", 5));
        // Only after commit does the image show under its own name, with exactly the bytes written
        // and no temporary beside it.
        QVERIFY(image.commit());
        QCOMPARE(everything(), QStringList({"GB-IMG.GB", "game.gb"}));
        QCOMPARE(readFile(dir.filePath("GB-IMG.GB")), QByteArray("image"));
    }

#ifdef Q_OS_WIN
    // A virus scanner or an indexer holds a new file for a moment: the commit waits it out
    // for about a second; held longer, the image is named as in use and the old one kept.
    void aHeldImageIsWaitedFor_data()
    {
        // How many times the new file is held before commit; the row names say two holds are
        // waited out and twenty are not.
        QTest::addColumn<int>("holds");
        QTest::addColumn<bool>("committed");
        QTest::addRow("held twice") << 2 << true;
        QTest::addRow("held too long") << 20 << false;
    }
    void aHeldImageIsWaitedFor()
    {
        QFETCH(int, holds);
        QFETCH(bool, committed);
        QTemporaryDir dir;
        const QString path = dir.filePath("GB-IMG.GB");
        writeFile(path, "old");
        OutputFile image;
        QVERIFY(image.open(path));
        QVERIFY(image.write("new", 3));
        simulateHeldTarget(holds);
        QCOMPARE(image.commit(), committed);
        // Back to zero before the checks below, so the held state set above does not carry past
        // this row.
        simulateHeldTarget(0);
        QCOMPARE(readFile(path), QByteArray(committed ? "new" : "old"));
        if (!committed)
            QVERIFY2(image.fault().reason.contains("in use by another program"),
                     qPrintable(image.fault().reason));
        // Whether committed or refused, no temporary file, hidden or system, is left beside the
        // image.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList({"GB-IMG.GB"}));
    }

    // Our own calls to the system reach a folder deeper than MAX_PATH, as Qt's do.
    void aDeepFolderTakesAnImage()
    {
        QTemporaryDir dir;
        QString deep = dir.path();
        // Adds 61-character parts until the path passes 300 characters, beyond the 260 of
        // MAX_PATH; a 20-character temporary path takes five parts, reaching 325.
        while (deep.size() < 300)
            deep += "/" + QString(60, u'f');
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(whyNotEnterable(deep).isEmpty());
        writeFile(deep + "/Dorvel.16m", "menu");
        // The name comes back as spelled on the disk, found case-blind.
        QCOMPARE(findNameCaseBlind(deep, "dorvel.16M"), QString("Dorvel.16m"));
        OutputFile image;
        QVERIFY2(image.open(deep + "/GB-IMG.GB"), qPrintable(image.fault().reason));
        QVERIFY(image.write("image", 5));
        QVERIFY2(image.commit(), qPrintable(image.fault().reason));
        QCOMPARE(readFile(deep + "/GB-IMG.GB"), QByteArray("image"));
    }
#endif

    void unreadableFolderIsNoEmptyFolder()
    {
        QTemporaryDir dir;
        SystemPlatform platform;
        // A missing folder and a plain file both give no listing at all, so the caller can tell
        // them from a folder that is empty.
        QVERIFY(!platform.readFolder(dir.filePath("gone"), {GamePattern}));
        writeFile(dir.filePath("plain.gb"), "x");
        QVERIFY(!platform.readFolder(dir.filePath("plain.gb"), {GamePattern}));
    }

    void currentFolderFollows()
    {
        QTemporaryDir dir;
        SystemPlatform platform;
        const CurrentFolder keep(QDir::currentPath());
        QVERIFY(platform.setCurrentFolder(dir.path()));
        // Compared as canonical paths, so a link somewhere in the temporary folder's path does not
        // make the same folder look different.
        QCOMPARE(QFileInfo(platform.currentFolder()).canonicalFilePath(),
                 QFileInfo(dir.path()).canonicalFilePath());
        QVERIFY(!platform.setCurrentFolder(dir.filePath("gone")));
    }

#ifdef Q_OS_UNIX
    // Names are bytes: those that are not UTF-8 come back exactly, where Qt's own decoding
    // would leave U+FFFD in their place and lose the file.
    void namesAreKeptAsTheirBytes_data()
    {
        // Valid UTF-8 decodes as usual and is not raw; each byte of an invalid sequence becomes
        // the unit 0xDC00 plus that byte, so 0xE9 becomes 0xDCE9, and the name is raw.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("raw");
        QTest::addRow("ASCII") << QByteArray("GB-IMG.GB") << "GB-IMG.GB" << false;
        QTest::addRow("UTF-8") << QByteArray("caf\xc3\xa9.gb")
                               << units({'c', 'a', 'f', 0xE9, '.', 'g', 'b'}) << false;
        QTest::addRow("Latin-1, not UTF-8")
            << QByteArray("\xe9out.gb") << units({0xDCE9, 'o', 'u', 't', '.', 'g', 'b'}) << true;
        // The byte order mark is kept as U+FEFF, not dropped.
        QTest::addRow("a byte order mark first")
            << QByteArray("\xef\xbb\xbfx") << units({0xFEFF, 'x'}) << false;
        // The pair D83D DC80 is a real character, so its low half must not be read as an escaped
        // byte 0x80.
        QTest::addRow("a character above U+FFFF whose low half looks like an escape")
            << QByteArray("\xf0\x9f\x92\x80") << units({0xD83D, 0xDC80}) << false;
        // The same pair, then 0xE9 escaped as 0xDCE9; only that last unit makes the name raw.
        QTest::addRow("that character, then a stray byte")
            << QByteArray("\xf0\x9f\x92\x80\xe9") << units({0xD83D, 0xDC80, 0xDCE9}) << true;
        // Valid in form but a surrogate, so all three bytes are escaped one by one.
        QTest::addRow("a surrogate written in UTF-8")
            << QByteArray("\xed\xa0\x80") << units({0xDCED, 0xDCA0, 0xDC80}) << true;
        QTest::addRow("an overlong slash")
            << QByteArray("\xc0\xaf") << units({0xDCC0, 0xDCAF}) << true;
        QTest::addRow("a character cut short")
            << QByteArray("a\xe2\x82") << units({'a', 0xDCE2, 0xDC82}) << true;
    }
    // Decoding gives the row's text, encoding it gives back exactly the bytes, and holdsRawBytes
    // tells whether an escaped byte is in it.
    void namesAreKeptAsTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(bool, raw);
        QCOMPARE(decodeFileName(bytes), name);
        QCOMPARE(encodeFileName(name), bytes);
        QCOMPARE(holdsRawBytes(name), raw);
    }

    // A game and an image whose names are not UTF-8: listed, measured, packed and written
    // under exactly their names.
    void aNameThatIsNotUtf8ListsMeasuresAndPacks()
    {
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path()) + "/\xe9mulation";
        // Some file systems refuse names that are not UTF-8; there the test is skipped rather than
        // failed.
        if (mkdir(folder.constData(), 0755) != 0)
            QSKIP("the temporary folder's file system refuses names that are not UTF-8");
        const QByteArray game = patterned(40000, 'g');
        const QByteArray other = patterned(50000, 'o');
        // The files are made with open() on their bytes, with O_EXCL so that neither name already
        // exists.
        for (const auto& [name, content] : {std::pair{QByteArray("\xe9t\xe9.gb"), game}, std::pair {
                                                QByteArray("b.gb"),
                                                other
                                            }}) {
            const QByteArray path = folder + '/' + name;
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, content.constData(), size_t(content.size())),
                     ssize_t(content.size()));
            ::close(fd);
        }
        writeFile(dir.filePath("Dorvel.16m"), patterned(32768, 'T'));

        SystemPlatform platform;
        const QString folderName = decodeFileName(folder);
        const std::optional<FolderContents> contents =
            platform.readFolder(folderName, {GamePattern});
        QVERIFY(contents);
        // The decoded form of the first file's name: each 0xE9 byte becomes 0xDCE9.
        const QString gameName = units({0xDCE9, 't', 0xDCE9, '.', 'g', 'b'});
        QCOMPARE(contents->files, QStringList({"b.gb", gameName}));
        // 40000 + 50000 bytes, both files measured through their decoded names.
        QCOMPARE(sumOfLengths(folderPrefix(folderName), contents->files), 90000);
        const CurrentFolder keep(QDir::currentPath());
        QVERIFY(platform.setCurrentFolder(folderName));
        // The current folder comes back exactly, escaped units included.
        QCOMPARE(platform.currentFolder(), folderName);

        // The image's decoded name; written back, it must be the bytes 0xE9 then "out.gb".
        const QString image =
            folderPrefix(folderName) + units({0xDCE9, 'o', 'u', 't', '.', 'g', 'b'});
        const std::optional<FileFault> fault =
            writePackImage(dir.filePath("Dorvel.16m"), image,
                           {folderPrefix(folderName) + gameName, folderPrefix(folderName) + "b.gb"},
                           std::nullopt, Layout::Listed);
        QVERIFY2(!fault, qPrintable(fault ? fault->message() : QString()));
        QByteArrayList names;
        // readdir gives names as bytes, so the check sees what is on disk without any decoding.
        DIR* listing = opendir(folder.constData());
        while (const dirent* entry = readdir(listing))
            names.append(entry->d_name);
        closedir(listing);
        std::sort(names.begin(), names.end());
        // Bytewise order, "." and ".." included; besides them only the two games and the image, no
        // temporary left.
        QCOMPARE(names, QByteArrayList({".", "..", "b.gb", "\xe9out.gb", "\xe9t\xe9.gb"}));
        QFile written;
        // Opened by its bytes and handed to QFile by descriptor, so the read reaches exactly that
        // name.
        const int fd = ::open((folder + "/\xe9out.gb").constData(), O_RDONLY);
        QVERIFY(written.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        // Template, first game, second game, back to back: 32768 + 40000 + 50000 bytes.
        QCOMPARE(written.readAll(), patterned(32768, 'T') + game + other);
    }
#endif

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
            // The script writes its first argument to the log, then runs the row's line, whose
            // exit status is what xdg-open reports.
            writeFile(bin.filePath("xdg-open"),
                      QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" >'%1'\n%2\n")
                          .arg(log, opener)
                          .toUtf8());
            QFile::setPermissions(bin.filePath("xdg-open"),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        // PATH holds only the temporary folder, so the script written there is the only xdg-open
        // found, or none at all.
        qputenv("PATH", QFile::encodeName(bin.path()));
        SystemPlatform platform;
        bool told = false;
        platform.openTextFile("/card folder/ReadMe.TXT", [&] { told = true; });
        // PATH is put back as soon as the call returns; the status may come later, which the QTRY
        // checks below wait for.
        qputenv("PATH", path);
        if (!opener.isEmpty())
            QTRY_COMPARE(readFile(log), QByteArray("/card folder/ReadMe.TXT"));
        if (failed) {
            QTRY_VERIFY(told);
        } else {
            // A success must never call back; 100 ms gives a late status time to arrive before the
            // check.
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
        // The root folder is always among the volumes; the loop below checks that no system mount
        // point is.
        QVERIFY(roots.contains("/"));
        for (const QString& root : roots) {
            QVERIFY2(!root.startsWith("/proc") && !root.startsWith("/sys") &&
                         !root.startsWith("/dev") && !root.startsWith("/run/user"),
                     qPrintable(root));
        }
    }
#endif

    // Windows' shells hand "*.gb" over as it stands; dorvel-cli expands it as a POSIX shell
    // would, and leaves alone the brackets ROM names are full of.
    void expandsWildcardsAsAShellDoes_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("caseBlind");
        QTest::addColumn<QStringList>("expanded");
        // Case as written: c.GBC is left out, the star does not match a leading dot, and the order
        // is bytewise, upper case first.
        QTest::addRow("star, case as written")
            << "*.gb" << false << QStringList{"A.gb", "Tetris [!].gb", "b.gb"};
        // Case-blind, the trailing star takes c.GBC in, and the order ignores case.
        QTest::addRow("star, case-blind")
            << "*.gb*" << true << QStringList{"A.gb", "b.gb", "c.GBC", "Tetris [!].gb"};
        QTest::addRow("one letter") << "?.gb" << true << QStringList{"A.gb", "b.gb"};
        // "[!]" is matched as the three letters it is, not as a bracket expression.
        QTest::addRow("brackets are letters")
            << "Tetris*[!].gb" << true << QStringList{"Tetris [!].gb"};
        // A leading dot is matched only by a dot written in the word; "." and ".." are not
        // returned.
        QTest::addRow("a dot only by name") << ".*" << true << QStringList{".hidden.gb"};
        QTest::addRow("in a folder") << "sub/*" << true << QStringList{"sub/x.gb"};
        // A word that matches nothing stays as written, as a POSIX shell leaves it.
        QTest::addRow("no match stays") << "none*.gb" << true << QStringList{"none*.gb"};
        // A wildcard in the folder part is not expanded.
        QTest::addRow("a wildcard folder stays") << "*/x.gb" << true << QStringList{"*/x.gb"};
        QTest::addRow("no wildcard") << "Tetris [!].gb" << true << QStringList{"Tetris [!].gb"};
        QTest::addRow("an option") << "--dat=*.dat" << true << QStringList{"--dat=*.dat"};
    }
    void expandsWildcardsAsAShellDoes()
    {
        QFETCH(QString, word);
        QFETCH(bool, caseBlind);
        QFETCH(QStringList, expanded);
        QTemporaryDir dir;
        for (const char* name : {"b.gb", "A.gb", "c.GBC", ".hidden.gb", "Tetris [!].gb"})
            writeFile(dir.filePath(name), "x");
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        writeFile(dir.filePath("sub/x.gb"), "x");
        const CurrentFolder keep(QDir::currentPath());
        QVERIFY(QDir::setCurrent(dir.path()));
        // The words before and after stay in place; the matches take the wildcard word's place in
        // their order.
        const QStringList words = {"-o", word, "last.gb"};
        QCOMPARE(expandWildcards(words, caseBlind ? Qt::CaseInsensitive : Qt::CaseSensitive),
                 QStringList{"-o"} + expanded + QStringList{"last.gb"});
    }

    // A file another program holds for a moment is tried again, a little later each time,
    // for about a second; any other failure at once.
    void retriesWhileBusy_data()
    {
        // Each attempt reads the next code; past the end of the list, value() gives 0, a success.
        QTest::addColumn<QList<int>>("errors"); // what each attempt meets; 0 succeeds
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("waits");
        constexpr int Busy = 32;
        constexpr int Other = 5;
        QTest::addRow("at once") << QList<int>{0} << 0 << QList<int>{};
        QTest::addRow("held twice") << QList<int>{Busy, Busy, 0} << 0 << QList<int>{10, 20};
        // Waits double from 10 ms; the seventh is 400 rather than 640, 1030 ms in all, then the
        // busy code is returned after 8 attempts.
        QTest::addRow("held too long")
            << QList<int>(20, Busy) << Busy << QList<int>{10, 20, 40, 80, 160, 320, 400};
        // A fault other than busy is returned at once, with no wait.
        QTest::addRow("another fault") << QList<int>{Other, 0} << Other << QList<int>{};
        QTest::addRow("held, then another fault")
            << QList<int>{Busy, Other, 0} << Other << QList<int>{10};
    }
    void retriesWhileBusy()
    {
        QFETCH(QList<int>, errors);
        QFETCH(int, result);
        QFETCH(QList<int>, waits);
        qsizetype attempt = 0;
        QList<int> waited;
        // The waits are recorded rather than slept, so the test runs at once while checking the
        // timing.
        const SystemError error = retryWhileBusy(
            [&] { return SystemError(errors.value(attempt++)); },
            [](SystemError e) { return e == 32; }, [&](int ms) { waited.append(ms); });
        QCOMPARE(int(error), result);
        QCOMPARE(waited, waits);
        // Each wait falls between two attempts, so there is one more attempt than waits.
        QCOMPARE(attempt, waits.size() + 1);
    }

    // Our own calls to Windows reach past MAX_PATH only by this form.
    void extendedLengthPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extended");
        QTest::addRow("drive") << R"(C:\games\a.gb)"
                               << R"(\\?\C:\games\a.gb)";
        // A share keeps its server and share behind \\?\UNC\, its leading two backslashes dropped.
        QTest::addRow("share") << R"(\\box\share\a.gb)"
                               << R"(\\?\UNC\box\share\a.gb)";
        // A path with the prefix already, a device path, and relative or drive-relative paths come
        // back unchanged.
        QTest::addRow("already") << R"(\\?\D:\a.gb)"
                                 << R"(\\?\D:\a.gb)";
        QTest::addRow("device") << R"(\\.\COM1)"
                                << R"(\\.\COM1)";
        QTest::addRow("relative") << R"(games\a.gb)"
                                  << R"(games\a.gb)";
        QTest::addRow("drive-relative") << R"(C:a.gb)"
                                        << R"(C:a.gb)";
    }
    void extendedLengthPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, extended);
        QCOMPARE(extendedLengthPath(path), extended);
    }
};

// Runs the tests with a core application object only, no GUI.
QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
