// SPDX-License-Identifier: GPL-3.0-or-later
#include "PackFixture.h"
#include "RomFixtures.h"
#include "core/image/ExtractGames.h"
#include "core/image/PackCheck.h"
#include "core/image/PendingList.h"
#include "platform/SafeFiles.h"

#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

class TestPackImage : public QObject
{
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<QByteArray>("templateBytes");
        QTest::addColumn<QList<QByteArray>>("games");
        // Every row fits the rule image length = the larger of the template's size and 32768 + the
        // sum of the game sizes. For example, a 40000-byte template with 12000 bytes of games
        // gives 44768, and a 2 MiB template with 100000 bytes of games keeps its full 2097152.
        QTest::addColumn<qsizetype>("imageLength");

        QTest::addRow("template of 32768, games of 32768 and 65536")
            << patterned(32768, 'T')
            << QList<QByteArray>{patterned(32768, 'a'), patterned(65536, 'b')} << qsizetype(131072);
        // The games take up bytes 32768 to 132768, and the template's bytes after them remain in
        // the image.
        QTest::addRow("template of 2 MiB keeps its tail past the games")
            << patterned(2097152, 'T')
            << QList<QByteArray>{patterned(40000, 'a'), patterned(60000, 'b')}
            << qsizetype(2097152);
        // 32768 + 3 + 5 = 32776; the bytes from 1000 up to 32768 are zeros.
        QTest::addRow("template of 1000 bytes, zeros up to the first game")
            << patterned(1000, 'T') << QList<QByteArray>{patterned(3, 'a'), patterned(5, 'b')}
            << qsizetype(32768 + 8);
        QTest::addRow("empty game in the middle takes no room")
            << patterned(32768, 'T')
            << QList<QByteArray>{patterned(100, 'a'), QByteArray(), patterned(200, 'c')}
            << qsizetype(32768 + 300);
        QTest::addRow("games run past the template's end")
            << patterned(40000, 'T')
            << QList<QByteArray>{patterned(5000, 'a'), patterned(7000, 'b')}
            << qsizetype(32768 + 12000);
        // (1 << 20) + 17 + (3 << 20) - 5 gives 4 MiB + 12, so each game spans several reads of the
        // buffer.
        QTest::addRow("games larger than the copy buffer")
            << patterned(32768, 'T')
            << QList<QByteArray>{patterned((1 << 20) + 17, 'a'), patterned((3 << 20) - 5, 'b')}
            << qsizetype(32768 + (4 << 20) + 12);
    }
    void layout()
    {
        QFETCH(QByteArray, templateBytes);
        QFETCH(QList<QByteArray>, games);
        QFETCH(qsizetype, imageLength);

        PackFixture fixture(templateBytes, games);
        const std::optional<FileFault> result = fixture.write();
        // write gives no value on success; otherwise faultText puts the fault into the failure
        // message.
        QVERIFY2(!result, qPrintable(faultText(result)));
        const QByteArray image = readFile(fixture.target);
        QCOMPARE(image.size(), imageLength);
        QVERIFY(image == listedImage(templateBytes, games));
        // The template is only read, never changed.
        QCOMPARE(readFile(fixture.templatePath), templateBytes);
        // Nothing is left in the fixture's folder beside its own files; the extraction test shows
        // that strays() names any other file there.
        QVERIFY(fixture.strays().isEmpty());
    }

    void emptyMiddleGameEqualsImageWithoutIt()
    {
        PackFixture withEmpty(patterned(32768, 'T'),
                              {patterned(100, 'a'), QByteArray(), patterned(200, 'c')});
        PackFixture without(patterned(32768, 'T'), {patterned(100, 'a'), patterned(200, 'c')});
        QVERIFY(!withEmpty.write());
        QVERIFY(!without.write());
        QCOMPARE(readFile(withEmpty.target), readFile(without.target));
    }

    void replacesAnEarlierImageWhole()
    {
        PackFixture fixture(patterned(32768, 'T'), {patterned(100, 'a'), patterned(200, 'b')});
        // The earlier target is much larger than the new image, so the size check below shows the
        // file is replaced whole, with no tail of the old bytes left.
        writeFile(fixture.target, patterned(500000, 'x'));
        QVERIFY(!fixture.write());
        const QByteArray first = readFile(fixture.target);
        QCOMPARE(first.size(), 32768 + 300);
        QVERIFY(!fixture.write());
        // Writing again gives the same bytes.
        QCOMPARE(readFile(fixture.target), first);
    }

    void randomSizesMatchTheLayout()
    {
        const QList<qint64> sizes = {0, 1, 32767, 32768, 32769, 40000, 70001, 200000};
        // A fixed seed gives the same rounds on every run, so a failing round can be run again.
        QRandomGenerator random(20261212);
        for (int round = 0; round < 40; ++round) {
            const QByteArray templateBytes =
                patterned(sizes[random.bounded(int(sizes.size()))], 'T');
            QList<QByteArray> games;
            const int count = 1 + random.bounded(4);
            for (int k = 0; k < count; ++k) {
                qint64 length = sizes[random.bounded(int(sizes.size()))];
                // An empty last game is refused, as one of the failure cases shows, so the last
                // game gets at least one byte; empty games elsewhere stay allowed.
                if (k == count - 1 && length == 0)
                    length = 1;
                games.append(patterned(length, char('a' + k)));
            }
            PackFixture fixture(templateBytes, games);
            const std::optional<FileFault> result = fixture.write();
            QVERIFY2(!result, qPrintable(faultText(result)));
            QVERIFY2(readFile(fixture.target) == listedImage(templateBytes, games),
                     qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }

    // Every failure leaves the target exactly as it was and no temporary file behind.
    void failureLeavesTargetAsItWas_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("earlierImage");
        // Each fault is tried both with and without an earlier image at the target.
        for (const bool earlier : {false, true}) {
            const char* suffix = earlier ? ", earlier image kept" : ", no image left";
            for (const char* fault :
                 {"missing template", "empty last game", "game vanished", "game is a folder",
                  "game is a named pipe", "target is the template", "target is a game"})
                QTest::addRow("%s%s", fault, suffix) << QString::fromLatin1(fault) << earlier;
        }
        // These two have no case with an earlier image: their target is a path in a missing
        // folder, or a folder, so no file can stand there beforehand.
        QTest::addRow("target folder missing") << "target folder missing" << false;
        QTest::addRow("target names a folder") << "target names a folder" << false;
    }
    void failureLeavesTargetAsItWas()
    {
        QFETCH(QString, fault);
        QFETCH(bool, earlierImage);

        PackFixture fixture(patterned(32768, 'T'), {patterned(100, 'a'), patterned(200, 'b')});
        const QByteArray earlier = patterned(70000, 'E');
        if (earlierImage)
            writeFile(fixture.target, earlier);

        QString message; // what the user reads under "Error Reading File"
        if (fault == "missing template") {
            QFile::remove(fixture.templatePath);
            // The fixture's template is named Dorvel.16m, so that is the name the message gives.
            message = fixture.blame("Dorvel.16m", noSuchFile());
        } else if (fault == "empty last game") {
            writeFile(fixture.gamePaths.last(), {});
            message = fixture.blame("game1.gb", "Is empty, and the last game cannot be empty");
        } else if (fault == "game vanished") {
            QFile::remove(fixture.gamePaths.last());
            message = fixture.blame("game1.gb", noSuchFile());
        } else if (fault == "game is a folder") {
            QFile::remove(fixture.gamePaths.first());
            QVERIFY(
                QDir(fixture.dir.path()).mkdir(QFileInfo(fixture.gamePaths.first()).fileName()));
            message = fixture.blame("game0.gb", "Is a folder, not a file");
        } else if (fault == "game is a named pipe") {
#ifdef Q_OS_UNIX
            QFile::remove(fixture.gamePaths.first());
            // The pipe takes the game's name, mode 0600; opening it could block a reader, and the
            // write must refuse it.
            QCOMPARE(mkfifo(QFile::encodeName(fixture.gamePaths.first()).constData(), 0600), 0);
            message = fixture.blame("game0.gb", "Is a named pipe, not a file");
#else
            QSKIP("no named pipes in the file system here");
#endif
        } else if (fault == "target is the template") {
            fixture.target = fixture.templatePath;
            message = fixture.blame("Dorvel.16m", "Is the menu template itself");
        } else if (fault == "target is a game") {
            fixture.target = fixture.gamePaths.first();
            message = fixture.blame("game0.gb", "Is one of the games being packed");
        } else if (fault == "target folder missing") {
            fixture.target = fixture.dir.filePath("no such folder/GB-IMG.GB");
            message = fixture.blame("no such folder", noSuchFolder());
        } else if (fault == "target names a folder") {
            QVERIFY(QDir(fixture.dir.path()).mkdir("GB-IMG.GB"));
            message = fixture.blame("GB-IMG.GB", "Is a folder, not a file");
        }

        // Read beforehand for the case where the target is the template itself, which must come
        // through unchanged.
        const QByteArray templateBefore = readFile(fixture.templatePath);
        const std::optional<FileFault> result = fixture.write();
        QVERIFY(result);
        // Besides the informative text, the fault carries a headline that is never empty.
        QVERIFY(!result->what.isEmpty());
        QCOMPARE(result->informativeText(), message);
        // Each case checks what lay at the target: the template or the game unchanged, the folder
        // still a folder, the earlier image intact, or no file at all.
        if (fault == "target is the template")
            QCOMPARE(readFile(fixture.templatePath), templateBefore);
        else if (fault == "target is a game")
            QCOMPARE(readFile(fixture.target), patterned(100, 'a'));
        else if (fault == "target names a folder")
            QVERIFY(QFileInfo(fixture.target).isDir());
        else if (earlierImage)
            QCOMPARE(readFile(fixture.target), earlier);
        else
            QVERIFY(!QFileInfo::exists(fixture.target));
        QCOMPARE(fixture.strays(), QStringList());
    }

    // A file whose size is not its length cannot be read whole: its verdict stops a pack like
    // that of an empty file, and a write that is given it anyway fails and names it rather
    // than leave it out of the image. Each is given through a link, as a user could.
    void aGameThatCannotBeReadWholeIsRefused_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("reason"); // of the write; empty: the system's, which varies
#ifdef Q_OS_LINUX
        // Says 0 bytes; gives what the kernel logs to root, nothing while there is none, and
        // refuses anyone else.
        QTest::addRow("the kernel's log") << "/proc/kmsg"
                                          << "";
        QTest::addRow("the kernel's version, 0 bytes that give a line")
            << "/proc/version"
            << "Gives more than the 0 bytes its size says, so it cannot be read whole";
        QTest::addRow("the process's memory, 0 bytes that fail where nothing is mapped")
            << "/proc/self/mem"
            << "Cannot be read whole (" + systemText(0, EIO) + ")";
#else
        QSKIP("no file here gives another length than its size");
#endif
    }
    void aGameThatCannotBeReadWholeIsRefused()
    {
        QFETCH(QString, source);
        QFETCH(QString, reason);
        PackFixture fixture(patterned(32768, 'T'),
                            {patterned(100, 'a'), patterned(200, 'b'), patterned(300, 'c')});
        const QString game = fixture.gamePaths[1];
        QVERIFY(QFile::remove(game));
        // game1.gb becomes a link to the system file, so it reaches the reader and the writer by
        // the name the user gave.
        QVERIFY(QFile::link(source, game));

        // The shallow header read and the whole-file read both report the file unreadable, and the
        // verdict is serious.
        for (const RomRead depth : {RomRead::Header, RomRead::WholeFile}) {
            const RomReport report = readRom(game, {}, depth);
            QCOMPARE(report.verdict, RomVerdict::Unreadable);
            QVERIFY(report.fault);
            QVERIFY(isSerious(report.verdict));
        }
        // The check is given an empty menu; the concern must name game1.gb alone.
        const PackCheck check = checkPack(fixture.gamePaths, {});
        const auto told = std::find_if(
            check.concerns.cbegin(), check.concerns.cend(),
            [&](const PackConcern& concern) { return concern.games == QStringList{game}; });
        QVERIFY(told != check.concerns.cend());
        QVERIFY(told->serious);
        QVERIFY2(told->text.startsWith("cannot be read ("), qPrintable(told->text));

        const QByteArray earlier = patterned(70000, 'E');
        writeFile(fixture.target, earlier);
        const std::optional<FileFault> result = fixture.write();
        QVERIFY(result);
        // Where the system supplies the reason, only the part naming game1.gb and its folder is
        // fixed, so just that prefix is compared.
        if (reason.isEmpty())
            QVERIFY2(result->informativeText().startsWith(fixture.blame("game1.gb", "")),
                     qPrintable(result->informativeText()));
        else
            QCOMPARE(result->informativeText(), fixture.blame("game1.gb", reason));
        // The earlier image is left as it was, and no temporary file remains.
        QCOMPARE(readFile(fixture.target), earlier);
        QCOMPARE(fixture.strays(), QStringList());
    }

    void informativeTextNamesTheFileAndItsFolder_data()
    {
        QTest::addColumn<QString>("failedPath");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        // Under the root, so that the folder is the same on every system and drive.
        const QString root = QDir::rootPath();
        QTest::addRow("a file to blame")
            << root + "cards/Dorvel.16m"
            << "No such file or directory"
            << "Dorvel.16m in " + QDir::toNativeSeparators(root + "cards") +
                   ": No such file or directory";
        QTest::addRow("a name with blanks")
            << root + "my cards/GB IMG.GB"
            << "Disk quota exceeded"
            << "GB IMG.GB in " + QDir::toNativeSeparators(root + "my cards") +
                   ": Disk quota exceeded";
        // With no path, the reason stands alone, with neither name nor folder.
        QTest::addRow("no file to blame") << QString() << "No space left on device"
                                          << "No space left on device";
    }
    void informativeTextNamesTheFileAndItsFolder()
    {
        QFETCH(QString, failedPath);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        // The third value appears in no expected text, so informativeText leaves it out.
        const FileFault fault{failedPath, reason, QStringLiteral("cannot write the image")};
        QCOMPARE(fault.informativeText(), text);
    }

    // Whatever a name holds, it comes back as it went in: no separator can split it.
    void pendingListGivesBackEveryPathWhole()
    {
        const QStringList paths = {"/games/a.gb",       "/games/Tetris@~@Deluxe.gb",
                                   "/ga@~@mes/b c.gbc", "/games/two\nlines.gb",
                                   "/games/-x.gb",      "/games/ends with@~@"};
        PendingList list;
        for (const QString& path : paths)
            list.append(path);
        QCOMPARE(list.takeAll(), paths);
        // takeAll empties the list, so a second call returns nothing.
        QCOMPARE(list.takeAll(), QStringList());
    }

    // An image taken apart again gives back each game byte for byte, and nothing where the
    // walk had to stop.
    void packThenExtract_data()
    {
        QTest::addColumn<QList<QByteArray>>("games");
        QTest::addColumn<int>("found"); // games the walk finds, from the first
        QTest::addColumn<QStringList>("names");
        const QByteArray small = makeRom({.title = "SMALL", .seed = 's'});
        const QByteArray colour =
            makeRom({.length = 65536, .title = "COLOUR", .colourFlag = 0x80, .seed = 'c'});
        const QByteArray big = makeRom({.length = 1 << 20, .title = "BIG/ONE?", .seed = 'b'});
        // Declares 64 KiB and holds 40000 bytes.
        const QByteArray shortOne =
            makeRom({.length = 40000, .title = "SHORT", .romSizeCode = 1, .seed = 'x'});
        QTest::addRow("32 KiB + 64 KiB + 1 MiB")
            << QList<QByteArray>{small, colour, big} << 3
            << QStringList{"01 SMALL.gb", "02 COLOUR.gbc", "03 BIG_ONE_.gb"};
        QTest::addRow("1 MiB + 32 KiB + 64 KiB")
            << QList<QByteArray>{big, small, colour} << 3
            << QStringList{"01 BIG_ONE_.gb", "02 SMALL.gb", "03 COLOUR.gbc"};
        QTest::addRow("the last game shorter than it declares")
            << QList<QByteArray>{small, colour, shortOne} << 2
            << QStringList{"01 SMALL.gb", "02 COLOUR.gbc"};
    }
    void packThenExtract()
    {
        QFETCH(QList<QByteArray>, games);
        QFETCH(int, found);
        QFETCH(QStringList, names);
        // The menu is a real ROM with a header, in front of the games.
        PackFixture fixture(makeRom({.title = "MENU", .seed = 'M'}), games);
        QCOMPARE(faultText(fixture.write()), QString());

        const ImageContents contents = readImageContents(fixture.target);
        QCOMPARE(contents.games.size(), qsizetype(found));
        QTemporaryDir out;
        InputFile image;
        QVERIFY(image.open(fixture.target));
        for (qsizetype i = 0; i < contents.games.size(); ++i) {
            // Positions count from 1, and the count sets how wide the number is.
            const QString target =
                out.filePath(extractedName(i + 1, contents.games.size(), contents.games[i].header));
            QCOMPARE(faultText(extractGame(image, contents.games[i], target, false)), QString());
        }
        // The listing is sorted by name and includes hidden files, so it also shows that nothing
        // else was written.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), names);
        for (int i = 0; i < found; ++i)
            QCOMPARE(readFile(out.filePath(names[i])), games[i]);
    }

    // A game's file is refused over an earlier one unless replacing was asked for.
    void extractRefusesAnExistingFile()
    {
        const QByteArray game = makeRom({.title = "ONE", .seed = '1'});
        PackFixture fixture(makeRom({.title = "MENU", .seed = 'M'}),
                            {game, makeRom({.title = "TWO", .seed = '2'})});
        QCOMPARE(faultText(fixture.write()), QString());
        const ImageContents contents = readImageContents(fixture.target);
        InputFile image;
        QVERIFY(image.open(fixture.target));
        const QString target = fixture.dir.filePath("01 ONE.gb");
        writeFile(target, "earlier");
        const std::optional<FileFault> refused =
            extractGame(image, contents.games[0], target, false);
        QVERIFY(refused);
        // Without replace, the file already there is refused and keeps its bytes; with replace,
        // the game is written over it.
        QCOMPARE(refused->reason, fileExists());
        QCOMPARE(readFile(target), QByteArray("earlier"));
        QCOMPARE(faultText(extractGame(image, contents.games[0], target, true)), QString());
        QCOMPARE(readFile(target), game);
        // The game's file is the only file left beside the fixture's own.
        QCOMPARE(fixture.strays(), QStringList{"01 ONE.gb"});

        // A file that appears while the game is written is refused all the same.
        const QString late = fixture.dir.filePath("late.gb");
        OutputFile output;
        // The file does not exist yet, so opening succeeds; the check is made again at commit.
        QVERIFY(output.open(late, OutputFile::Existing::Refuse));
        QVERIFY(output.write("game", 4));
        writeFile(late, "someone else's");
        // The file that appeared in between is not overwritten: the commit fails with the same
        // "file exists" reason, and that file keeps its bytes.
        QVERIFY(!output.commit());
        QCOMPARE(output.fault().reason, fileExists());
        QCOMPARE(readFile(late), QByteArray("someone else's"));
        QCOMPARE(fixture.strays(), QStringList({"01 ONE.gb", "late.gb"}));
    }

    void extractedNames_data()
    {
        QTest::addColumn<QByteArray>("title"); // 0x134..0x143, colour flag included
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("name");
        // Takes exactly 16 bytes from the literal, embedded NULs included, so every literal below
        // holds at least 16.
        const auto bytes = [](const char* text) { return QByteArray(text, 16); };
        // With five games the position is two digits wide, "01", and the NULs after the title are
        // dropped.
        QTest::addRow("plain") << bytes("TETRIS\0\0\0\0\0\0\0\0\0\0") << 1 << 5 << "01 TETRIS.gb";
        // The last byte, 0x80, is the colour flag: it does not appear in the name and makes the
        // extension .gbc; 0xC0 does the same.
        QTest::addRow("colour-enhanced")
            << bytes("POKEMON_SLVAAXE\x80") << 2 << 5 << "02 POKEMON_SLVAAXE.gbc";
        QTest::addRow("colour only")
            << bytes("ROCKET\0\0\0\0\0\0\0\0\0\xC0") << 3 << 5 << "03 ROCKET.gbc";
        QTest::addRow("slashes, colons, stars and quotes")
            << bytes("A/B\\C:D*E\"F<G>|\0") << 4 << 5 << "04 A_B_C_D_E_F_G__.gb";
        QTest::addRow("bytes the title shows as ?")
            << bytes("A\x01\xE9Z\0\0\0\0\0\0\0\0\0\0\0\0") << 5 << 5 << "05 A__Z.gb";
        QTest::addRow("trailing dots")
            << bytes("DOTS...\0\0\0\0\0\0\0\0\0") << 1 << 2 << "01 DOTS.gb";
        // With an empty title, the name is the number alone, with no space.
        QTest::addRow("no title") << QByteArray(16, '\0') << 7 << 9 << "07.gb";
        // Dots at the end are dropped, so a title of dots only ends up empty.
        QTest::addRow("only dots") << bytes("..\0\0\0\0\0\0\0\0\0\0\0\0\0\0") << 7 << 9 << "07.gb";
        QTest::addRow("a hundred games and more")
            << bytes("X\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0") << 7 << 120 << "007 X.gb";
    }
    void extractedNames()
    {
        QFETCH(QByteArray, title);
        QFETCH(int, position);
        QFETCH(int, count);
        QFETCH(QString, name);
        QByteArray rom = makeRom();
        // The rest of the header stays as makeRom builds it; only the title bytes change.
        rom.replace(0x134, 16, title);
        QCOMPARE(extractedName(position, count, parseRomHeader(rom)), name);
    }
};

QTEST_GUILESS_MAIN(TestPackImage)
#include "tst_packimage.moc"
