// Runs the built dorvel-cli as a user's script would, on small fixtures.
#include "RomFixtures.h"
#include "TestSupport.h"
#include "app/Form1.h"
#include "rom/RomText.h"
#include "selection/SizeAccounting.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

// The CRC-32 of zlib and the DAT files, bit by bit, as a reference apart from the tool's.
QString crc32Text(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return QString::number(crc ^ 0xFFFFFFFF, 16).rightJustified(8, u'0');
}

struct Result
{
    int status = -1;
    QString out;
    QString err;
};

// The fixtures every test reads and none writes.
struct Games
{
    QTemporaryDir dir;
    QByteArray menu = makeRom({.title = "MENU", .seed = 'M'});

    QString path(const QString& name) const { return dir.filePath(name); }

    Games()
    {
        writeFile(path("good1.gb"), makeRom({.title = "GOOD ONE", .seed = '1'}));
        writeFile(
            path("good2.gbc"),
            makeRom(
                {.length = 65536, .title = "GOOD TWO", .colourFlag = 0x80, .cartridgeType = 0x1B}));
        QByteArray broken = makeRom({.title = "BROKEN", .seed = 'b'});
        broken[0x14D] = char(broken[0x14D] + 1);
        writeFile(path("broken.gb"), broken);
        writeFile(path("notarom.gba"), patterned(40000, 'g'));
        writeFile(path("half.gb"), makeRom({.length = 524288, .title = "HALF"}));
        writeFile(path("mega1.gb"), makeRom({.length = 1 << 20, .title = "MEGA ONE"}));
        writeFile(path("mega2.gb"), makeRom({.length = 1 << 20, .title = "MEGA TWO"}));
        writeFile(path("empty.gb"), {});
        // Declares 64 KiB and holds less: a walk over an image cannot trust its size byte.
        writeFile(path("short.gb"), makeRom({.length = 40000, .title = "SHORT", .romSizeCode = 1}));
        // An earlier image, made the way the tool makes them.
        writeFile(path("GB-IMG.GB"),
                  menu + readFile(path("good1.gb")) + readFile(path("good2.gbc")));
        writeFile(path("Other.16m"), makeRom({.title = "OTHER MENU", .seed = 'O'}));
        // Names a separator, a shell or an option parser could split.
        writeFile(path("Tetris@~@Deluxe.gb"), makeRom({.title = "TETRIS DX", .seed = 't'}));
        writeFile(path("two\nlines.gb"), makeRom({.title = "TWO LINES", .seed = 'n'}));
    }
};

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

    std::unique_ptr<Games> games_;
    std::unique_ptr<QTemporaryDir> work_; // the current folder of each run
    bool systemDats_ = false;             // whether runs see the system's DAT files

    QString work(const QString& name) const { return work_->filePath(name); }

    // "@name" stands for a shared game, so that the tables stay short.
    QStringList resolved(const QStringList& arguments) const
    {
        QStringList out;
        for (const QString& argument : arguments)
            out.append(argument.startsWith(u'@') ? games_->path(argument.mid(1)) : argument);
        return out;
    }

    // Standard input and output are pipes of ours unless `input` or `output` names a file.
    Result run(const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
               const QString& input = {}, const QString& output = {})
    {
        QProcess process;
        process.setWorkingDirectory(work_->path());
        // Figures in the expected texts are written with a decimal point, and only the DAT
        // files a test names are read.
        QProcessEnvironment pinned = environment;
        pinned.insert("LC_ALL", "C.UTF-8");
        if (!systemDats_)
            pinned.insert("XDG_DATA_DIRS", work_->filePath("no-data"));
        process.setProcessEnvironment(pinned);
        if (!input.isEmpty())
            process.setStandardInputFile(resolved({input}).first());
        if (!output.isEmpty())
            process.setStandardOutputFile(output);
        process.start(DORVEL_CLI, resolved(arguments));
        process.closeWriteChannel();
        Result result;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    QByteArray packed(const QStringList& names) const
    {
        QByteArray image = games_->menu;
        for (const QString& name : names)
            image += readFile(games_->path(name));
        return image;
    }

    // A transfer program that logs each run (its folder and arguments), says so on standard
    // output, and ends with the status the environment asks for, or killed by a signal.
    void writeTransferProgram(const QString& path)
    {
        writeFile(path, "#!/bin/sh\n"
                        "echo \"transfer $*\"\n"
                        "echo \"$(pwd) $*\" >>\"$TRANSFER_LOG\"\n"
                        "status=${LOAD_STATUS:-0}\n"
                        "[ \"$1\" = -e ] && status=${ERASE_STATUS:-0}\n"
                        "[ \"$status\" = killed ] && kill -KILL $$\n"
                        "exit \"$status\"\n");
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }

private slots:
    void initTestCase() { games_ = std::make_unique<Games>(); }

    void init()
    {
        work_ = std::make_unique<QTemporaryDir>();
        writeFile(work("DORVEL.16M"), games_->menu); // found whatever its case
    }

    void generalUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addRow("no command") << QStringList{} << 2 << ""
                                    << "no command given";
        QTest::addRow("unknown command") << QStringList{"unpack"} << 2 << ""
                                         << "unknown command 'unpack'";
        QTest::addRow("--help") << QStringList{"--help"} << 0 << "Usage: dorvel-cli"
                                << "";
        QTest::addRow("--version") << QStringList{"--version"} << 0 << "dorvel-cli 0."
                                   << "";
        QTest::addRow("a command's help")
            << QStringList{"send", "--help"} << 0 << "whatever the first's exit status"
            << "";
        QTest::addRow("unknown option") << QStringList{"inspect", "--bogus", "@good1.gb"} << 2 << ""
                                        << "Unknown option 'bogus'";
    }
    void generalUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Result result = run(arguments);
        QCOMPARE(result.status, status);
        QVERIFY2(result.out.contains(out), qPrintable(result.out));
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
        QCOMPARE(result.err.isEmpty(), err.isEmpty());
    }

    void inspect_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("verdictLines");
        QTest::addRow("good ROMs") << QStringList{"@good1.gb", "@good2.gbc"} << 0
                                   << QStringList{"verdict          good", "verdict          good"};
        QTest::addRow("a broken checksum among good ones")
            << QStringList{"@good1.gb", "@broken.gb"} << 1
            << QStringList{"verdict          good", "verdict          will not start"};
        QTest::addRow("not a ROM") << QStringList{"@notarom.gba"} << 1
                                   << QStringList{"verdict          not a Game Boy ROM"};
        QTest::addRow("a missing file")
            << QStringList{"@good1.gb", "missing.gb"} << 1
            << QStringList{"verdict          good", "verdict          cannot be read: "};
        QTest::addRow("an earlier image, by the current folder's template")
            << QStringList{"@GB-IMG.GB"} << 0 << QStringList{"verdict          pack image"};
        QTest::addRow("an earlier image, another template")
            << QStringList{"--template", "@Other.16m", "@GB-IMG.GB"} << 0
            << QStringList{"verdict          good"};
        QTest::addRow("a template that is missing")
            << QStringList{"--template", "none.16m", "@good1.gb"} << 1 << QStringList{};
        QTest::addRow("no file") << QStringList{} << 2 << QStringList{};
    }
    void inspect()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QStringList, verdictLines);
        const Result result = run(QStringList{"inspect"} + arguments);
        QCOMPARE(result.status, status);
        QStringList found;
        for (const QString& line : result.out.split(u'\n')) {
            if (line.startsWith("  verdict"))
                found.append(line.mid(2));
        }
        QCOMPARE(found.size(), verdictLines.size());
        for (qsizetype i = 0; i < found.size(); ++i)
            QVERIFY2(found[i].startsWith(verdictLines[i]), qPrintable(found[i]));
        if (verdictLines.isEmpty())
            QVERIFY(!result.err.isEmpty());
    }

    void inspectShowsEveryField()
    {
        const Result result = run({"inspect", "@good2.gbc"});
        QCOMPARE(result.status, 0);
        const RomReport report = readRom(games_->path("good2.gbc"), {}, RomRead::WholeFile);
        const QString header =
            QStringLiteral("0x%1").arg(QString::number(report.header->storedHeaderChecksum, 16)
                                           .toUpper()
                                           .rightJustified(2, u'0'));
        const QString global = QStringLiteral("0x%1").arg(
            QString::number(report.globalChecksum->stored, 16).toUpper().rightJustified(4, u'0'));
        const QString expected =
            games_->path("good2.gbc") +
            "\n"
            "  logo             ok\n"
            "  title            GOOD TWO\n"
            "  colour mode      Game Boy Color enhanced\n"
            "  SGB              no\n"
            "  cartridge type   MBC5+RAM+BATTERY (0x1B)\n"
            "  size             64 KiB declared (0x01), 65536 bytes on disk\n"
            "  RAM              none (0x00)\n"
            "  header checksum  " +
            header + " stored, " + header +
            " computed: ok\n"
            "  global checksum  " +
            global + " stored, " + global +
            " computed: ok\n"
            "  crc32            " +
            crc32Text(readFile(games_->path("good2.gbc"))) +
            "\n"
            "  sha1             " +
            QCryptographicHash::hash(readFile(games_->path("good2.gbc")), QCryptographicHash::Sha1)
                .toHex() +
            "\n"
            "  verdict          good\n";
        QCOMPARE(result.out.split(u'\n'), expected.split(u'\n'));
    }

    void inspectJsonParsesBack()
    {
        const QStringList names = {"good1.gb", "broken.gb", "notarom.gba", "GB-IMG.GB"};
        QStringList arguments = {"inspect", "--json"};
        for (const QString& name : names)
            arguments.append("@" + name);
        arguments.append("missing.gb");
        const Result result = run(arguments);
        QCOMPARE(result.status, 1);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray array = document.array();
        QCOMPARE(array.size(), names.size() + 1);

        const QByteArray menuArea = readMenuArea(work("DORVEL.16M"));
        for (qsizetype i = 0; i < names.size(); ++i) {
            const RomReport report = readRom(games_->path(names[i]), menuArea, RomRead::WholeFile);
            const QJsonObject object = array[i].toObject();
            QCOMPARE(object["file"].toString(), games_->path(names[i]));
            QCOMPARE(object["verdict"].toString(), verdictText(report.verdict));
            QCOMPARE(object["serious"].toBool(), isSerious(report.verdict));
            QCOMPARE(object["length"].toInteger(), report.length);
            const QJsonObject header = object["header"].toObject();
            QCOMPARE(header["title"].toString(), report.header->title);
            QCOMPARE(header["headerChecksum"].toObject()["computed"].toInt(),
                     report.header->computedHeaderChecksum);
            QCOMPARE(header["headerChecksum"].toObject()["ok"].toBool(),
                     report.header->headerChecksumOk());
            QCOMPARE(object["globalChecksum"].toObject()["computed"].toInt(),
                     report.globalChecksum->computed);
            QCOMPARE(header["romSize"].toObject()["bytes"].toInteger(-1),
                     report.header->romBytes.value_or(-1));
        }
        const QJsonObject missing = array.last().toObject();
        QCOMPARE(missing["verdict"].toString(), QStringLiteral("cannot be read"));
        QVERIFY(!missing["error"].toString().isEmpty());
    }

    // A DAT in the current folder, or given with --dat: good1 verified, good2 a bad dump.
    void datFilesJudgeDumps()
    {
        QString dat = "<datafile>";
        for (const auto& [name, title, status] : {std::tuple{"good1.gb", "Good One", "verified"},
                                                  {"good2.gbc", "Good Two", "baddump"}}) {
            const QByteArray rom = readFile(games_->path(name));
            dat +=
                QStringLiteral("<game name=\"%1\"><rom name=\"%2\" size=\"%3\" crc=\"%4\" "
                               "sha1=\"%5\" status=\"%6\"/></game>")
                    .arg(title, name)
                    .arg(rom.size())
                    .arg(crc32Text(rom),
                         QCryptographicHash::hash(rom, QCryptographicHash::Sha1).toHex(), status);
        }
        writeFile(work("Dumps.dat"), (dat + "</datafile>").toUtf8());

        Result result = run({"dats"});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, work("Dumps.dat") + ": 2 entries (Logiqx)\n");

        result = run({"inspect", "@good1.gb", "@good2.gbc", "@half.gb"});
        QCOMPARE(result.status, 0);
        QStringList dumps;
        for (const QString& line : result.out.split(u'\n')) {
            if (line.startsWith("  dump"))
                dumps.append(line.mid(19));
        }
        QCOMPARE(dumps, QStringList({"verified: Good One", "listed as a bad dump: Good Two",
                                     "not in the lists"}));

        result = run({"pack", "-o", "Out.gb", "@good1.gb", "@good2.gbc"});
        QCOMPARE(result.status, 1);
        QVERIFY2(
            result.err.contains(games_->path("good2.gbc") + ": listed as a bad dump: Good Two\n"),
            qPrintable(result.err));
        QVERIFY(!QFile::exists(work("Out.gb")));
        QCOMPARE(run({"pack", "--force", "-o", "Out.gb", "@good1.gb", "@good2.gbc"}).status, 0);

        // The same DAT named from elsewhere; a broken one beside it is told, by its line.
        QVERIFY(QDir(work_->path()).mkdir("elsewhere"));
        QVERIFY(QFile::rename(work("Dumps.dat"), work("elsewhere/Dumps.xml")));
        writeFile(work("Broken.dat"), "<datafile>\n<game>\n</datafile>\n");
        result = run({"inspect", "--dat", work("elsewhere/Dumps.xml"), "@good1.gb"});
        QVERIFY2(result.out.contains("  dump             verified: Good One\n"),
                 qPrintable(result.out));
        QVERIFY2(result.err.contains("Broken.dat: line 3: "), qPrintable(result.err));
        QCOMPARE(run({"dats"}).status, 1);
    }

    // Debian's mame-data, as a user who installed it sees it.
    void datsCountsTheSystemSoftwareLists()
    {
        const QString hash = QStringLiteral("/usr/share/games/mame/hash/");
        if (!QFileInfo::exists(hash + "gameboy.xml") || !QFileInfo::exists(hash + "gbcolor.xml"))
            QSKIP("mame-data is not installed");
        QStringList expected;
        for (const QString& name : {QStringLiteral("gameboy.xml"), QStringLiteral("gbcolor.xml")}) {
            // Every dump of these lists is one rom line with a name and a CRC.
            const qsizetype dumps =
                QString::fromUtf8(readFile(hash + name))
                    .count(QRegularExpression(R"(<rom name="[^"]*" size="[^"]*" crc=)"));
            expected.append(
                QStringLiteral("%1: %2 entries (MAME software list)").arg(hash + name).arg(dumps));
        }
        systemDats_ = true;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_DIRS", "/usr/share");
        const Result result = run({"dats"}, environment);
        systemDats_ = false;
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out.trimmed().split(u'\n'), expected);
    }

    void pack_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QStringList>("written"); // the games in the image; empty: none written

        const QStringList target = {"-o", "Out.gb"};
        QTest::addRow("two games") << target + QStringList{"@good1.gb", "@good2.gbc"} << 0 << ""
                                   << QStringList{"good1.gb", "good2.gbc"};
        QTest::addRow("in the order given")
            << QStringList{"-o", "Out.gb", "@good2.gbc", "@good1.gb", "@good2.gbc"} << 0 << ""
            << QStringList{"good2.gbc", "good1.gb", "good2.gbc"};
        QTest::addRow("the 4 Mbit card, just fits")
            << target + QStringList{"--card", "4", "@good1.gb", "@good2.gbc"} << 0 << ""
            << QStringList{"good1.gb", "good2.gbc"};
        QTest::addRow("too big for the 4 Mbit card")
            << target + QStringList{"--card", "4", "@half.gb", "@good1.gb"} << 1
            << "too big for the card: 4.5 Mbit, the card holds 4 Mbit" << QStringList{};
        QTest::addRow("too big for the 16 Mbit card")
            << target + QStringList{"@mega1.gb", "@mega2.gb"} << 1
            << "too big for the card: 16.25 Mbit, the card holds 16 Mbit" << QStringList{};
        QTest::addRow("too big, size check off")
            << target + QStringList{"--no-size-check", "@mega1.gb", "@mega2.gb"} << 0 << ""
            << QStringList{"mega1.gb", "mega2.gb"};
        QTest::addRow("too big comes before too few")
            << target + QStringList{"--card", "4", "@mega1.gb"} << 1 << "too big for the card"
            << QStringList{};
        QTest::addRow("one game") << target + QStringList{"@good1.gb"} << 1
                                  << "too few games: a pack image needs at least two"
                                  << QStringList{};
        QTest::addRow("no game") << target << 1 << "too few games" << QStringList{};
        QTest::addRow("a game that will not start")
            << target + QStringList{"@good1.gb", "@broken.gb"} << 1
            << games_->path("broken.gb") + ": will not start" << QStringList{};
        QTest::addRow("a game that will not start, forced")
            << target + QStringList{"--force", "@good1.gb", "@broken.gb"} << 0
            << games_->path("broken.gb") + ": will not start"
            << QStringList{"good1.gb", "broken.gb"};
        QTest::addRow("not a ROM") << target + QStringList{"@good1.gb", "@notarom.gba"} << 1
                                   << "notarom.gba: not a Game Boy ROM" << QStringList{};
        QTest::addRow("an earlier image") << target + QStringList{"@good1.gb", "@GB-IMG.GB"} << 1
                                          << "GB-IMG.GB: pack image" << QStringList{};
        QTest::addRow("a missing game") << target + QStringList{"@good1.gb", "gone.gb"} << 1
                                        << "cannot read gone.gb" << QStringList{};
        QTest::addRow("an empty last game fails the write")
            << target + QStringList{"--force", "@good1.gb", "@empty.gb"} << 1
            << "nothing written: the last game" << QStringList{};
        QTest::addRow("a missing template")
            << target + QStringList{"--template", "none.16m", "@good1.gb", "@good2.gbc"} << 1
            << "cannot read the menu template none.16m" << QStringList{};
        QTest::addRow("an unwritable target")
            << QStringList{"-o", "no/such/folder/Out.gb", "@good1.gb", "@good2.gbc"} << 1
            << "nothing written: cannot create" << QStringList{};
        QTest::addRow("a name holding @~@")
            << target + QStringList{"@Tetris@~@Deluxe.gb", "@good1.gb"} << 0 << ""
            << QStringList{"Tetris@~@Deluxe.gb", "good1.gb"};
        QTest::addRow("a name holding a newline")
            << target + QStringList{"@good2.gbc", "@two\nlines.gb"} << 0 << ""
            << QStringList{"good2.gbc", "two\nlines.gb"};
        QTest::addRow("no target") << QStringList{"@good1.gb", "@good2.gbc"} << 2
                                   << "give it with -o IMAGE" << QStringList{};
        QTest::addRow("a card of 8 Mbit")
            << target + QStringList{"--card", "8", "@good1.gb", "@good2.gbc"} << 2
            << "--card is 4 or 16, not '8'" << QStringList{};
    }
    void pack()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, err);
        QFETCH(QStringList, written);
        const QByteArray earlier = patterned(50000, 'E');
        writeFile(work("Out.gb"), earlier);

        const Result result = run(QStringList{"pack"} + arguments);
        QCOMPARE(result.status, status);
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
        if (written.isEmpty()) {
            QCOMPARE(readFile(work("Out.gb")), earlier);
            QVERIFY(result.out.isEmpty());
        } else {
            QCOMPARE(readFile(work("Out.gb")), packed(written));
            QVERIFY2(
                result.out.startsWith(QStringLiteral("Out.gb: %1 games, ").arg(written.size())),
                qPrintable(result.out));
        }
        // Nothing but the fixtures and the target lies in the folder afterwards.
        QCOMPARE(QDir(work_->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"DORVEL.16M", "Out.gb"}));
    }

    // After "--" a game named like an option is a game.
    void packTakesANameThatLooksLikeAnOption()
    {
        QVERIFY(QFile::copy(games_->path("good1.gb"), work("-v.gb")));
        const Result result =
            run({"pack", "-o", "Out.gb", "--", "-v.gb", games_->path("good2.gbc")});
        QCOMPARE(result.status, 0);
        QCOMPARE(readFile(work("Out.gb")), packed({"good1.gb", "good2.gbc"}));
    }

    void packWithoutTemplate()
    {
        QFile::remove(work("DORVEL.16M"));
        const Result result = run({"pack", "-o", "Out.gb", "@good1.gb", "@good2.gbc"});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains("no menu template: Dorvel.16m is not in"),
                 qPrintable(result.err));
        QVERIFY(!QFile::exists(work("Out.gb")));

        const Result given =
            run({"pack", "--template", "@Other.16m", "-o", "Out.gb", "@good1.gb", "@good2.gbc"});
        QCOMPARE(given.status, 0);
        QCOMPARE(readFile(work("Out.gb")), readFile(games_->path("Other.16m")) +
                                               readFile(games_->path("good1.gb")) +
                                               readFile(games_->path("good2.gbc")));
    }

    void listAnImage_data()
    {
        QTest::addColumn<QStringList>("games");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("stop");
        QTest::addRow("three games") << QStringList{"@good1.gb", "@good2.gbc", "@good1.gb"}
                                     << QStringList{"0x008000     2  32768     GOOD ONE",
                                                    "0x010000     4  65536     GOOD TWO",
                                                    "0x020000     8  32768     GOOD ONE"}
                                     << "3 games; stopped at 0x028000: end of the image";
        QTest::addRow("a broken game is listed and marked")
            << QStringList{"--force", "@broken.gb", "@good1.gb"}
            << QStringList{"0x008000     2  32768     BROKEN  (header checksum wrong: will not "
                           "start)",
                           "0x010000     4  32768     GOOD ONE"}
            << "2 games; stopped at 0x018000: end of the image";
        QTest::addRow("the walk stops at a file that is no ROM")
            << QStringList{"--force", "@good1.gb", "@notarom.gba", "@good2.gbc"}
            << QStringList{"0x008000     2  32768     GOOD ONE"}
            << "1 game; stopped at 0x010000: no Game Boy header at 0x010000";
        QTest::addRow("the walk stops at a game shorter than it declares")
            << QStringList{"@good1.gb", "@short.gb"}
            << QStringList{"0x008000     2  32768     GOOD ONE"}
            << "1 game; stopped at 0x010000: the game at 0x010000 declares 64 KiB but only 40000 "
               "bytes are left";
    }
    void listAnImage()
    {
        QFETCH(QStringList, games);
        QFETCH(QStringList, rows);
        QFETCH(QString, stop);
        QCOMPARE(run(QStringList{"pack", "-o", "Out.gb"} + games).status, 0);

        const Result result = run({"list", "Out.gb", "--template", "DORVEL.16M"});
        QCOMPARE(result.status, 0);
        QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.takeFirst(), QStringLiteral("offset    bank  length    title"));
        QCOMPARE(lines.takeLast(), QStringLiteral("menu area: equals the template DORVEL.16M"));
        QCOMPARE(lines.takeLast(), stop);
        QCOMPARE(lines, rows);
    }

    void listRefusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addRow("another template") << QStringList{"@GB-IMG.GB", "--template", "@Other.16m"}
                                          << 1 << "menu area: differs from the template";
        QTest::addRow("a missing image") << QStringList{"gone.gb"} << 1 << "cannot read gone.gb";
        QTest::addRow("a missing template") << QStringList{"@GB-IMG.GB", "--template", "none.16m"}
                                            << 1 << "cannot read the menu template none.16m";
        QTest::addRow("an image shorter than the menu area")
            << QStringList{"@empty.gb"} << 0
            << "stopped at 0x008000: the image ends inside the menu area";
        QTest::addRow("no image") << QStringList{} << 2 << "no image given";
        QTest::addRow("two images")
            << QStringList{"@GB-IMG.GB", "@GB-IMG.GB"} << 2 << "one image at a time";
    }
    void listRefusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, text);
        const Result result = run(QStringList{"list"} + arguments);
        QCOMPARE(result.status, status);
        QVERIFY2((result.out + result.err).contains(text), qPrintable(result.out + result.err));
    }

#ifdef Q_OS_LINUX
    // Results that cannot be written are never a success: the disk behind /dev/full is full.
    void resultsToAFullDisk_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addRow("inspect") << QStringList{"inspect", "@good1.gb"} << 1;
        QTest::addRow("inspect --json") << QStringList{"inspect", "--json", "@good1.gb"} << 1;
        QTest::addRow("inspect of a file that will not start keeps its status")
            << QStringList{"inspect", "@broken.gb"} << 1;
        QTest::addRow("list") << QStringList{"list", "@GB-IMG.GB"} << 1;
        QTest::addRow("pack, whose image is written")
            << QStringList{"pack", "-o", "Out.gb", "@good1.gb", "@good2.gbc"} << 1;
        QTest::addRow("--version") << QStringList{"--version"} << 1;
        QTest::addRow("a usage error keeps its status") << QStringList{"inspect"} << 2;
    }
    void resultsToAFullDisk()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        const Result result =
            run(arguments, QProcessEnvironment::systemEnvironment(), {}, "/dev/full");
        QCOMPARE(result.status, status);
        if (arguments.first() == "pack")
            QCOMPARE(readFile(work("Out.gb")), packed({"good1.gb", "good2.gbc"}));
        // Nothing written, nothing lost: the usage error's words go to standard error.
        const QString lost =
            "dorvel-cli: cannot write the results to standard output: No space left on device\n";
        QCOMPARE(result.err.endsWith(lost), status != 2);
    }
#endif

    // "-" is standard input where a file is read; where a file is needed by its name, or an
    // image would go to standard output, it is refused as a usage error.
    void standardStreams_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addRow("inspect -") << QStringList{"inspect", "-"} << "@good1.gb" << 0
                                   << "-\n  logo             ok\n  title            GOOD ONE\n";
        QTest::addRow("inspect --json -, with a file")
            << QStringList{"inspect", "--json", "@good2.gbc", "-"} << "@broken.gb" << 1
            << "\"file\": \"-\"";
        QTest::addRow("list -") << QStringList{"list", "-"} << "@GB-IMG.GB" << 0
                                << "0x008000     2  32768     GOOD ONE\n";
        QTest::addRow("a file named -, reached as ./-")
            << QStringList{"inspect", "./-"} << "" << 0 << "./-\n  logo             ok\n";
        QTest::addRow("standard input twice")
            << QStringList{"inspect", "-", "@good1.gb", "-"} << "@good1.gb" << 2
            << "dorvel-cli: standard input can be read once only\n";
        QTest::addRow("pack -o -")
            << QStringList{"pack", "-o", "-", "@good1.gb", "@good2.gbc"} << "" << 2
            << "dorvel-cli: the image cannot go to standard output: it is written whole or not at "
               "all, to a file (a file named '-' is ./-)\n";
        QTest::addRow("a game from standard input")
            << QStringList{"pack", "-o", "Out.gb", "@good1.gb", "-"} << "@good2.gbc" << 2
            << "dorvel-cli: games are read from files, not from standard input";
        QTest::addRow("pack --template -")
            << QStringList{"pack", "--template", "-", "-o", "Out.gb", "@good1.gb", "@good2.gbc"}
            << "" << 2 << "dorvel-cli: the menu template is read from a file";
        QTest::addRow("inspect --dat -")
            << QStringList{"inspect", "--dat", "-", "@good1.gb"} << "" << 2
            << "dorvel-cli: DAT files are read from files";
        QTest::addRow("list --template -")
            << QStringList{"list", "@GB-IMG.GB", "--template", "-"} << "" << 2
            << "dorvel-cli: the menu template is read from a file";
        QTest::addRow("send -") << QStringList{"send", "-"} << "@GB-IMG.GB" << 2
                                << "dorvel-cli: the transfer program loads the image from a file "
                                   "by its name";
    }
    void standardStreams()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, input);
        QFETCH(int, status);
        QFETCH(QString, text);
        writeFile(work("-"), readFile(games_->path("good1.gb")));
        const Result result = run(arguments, QProcessEnvironment::systemEnvironment(), input);
        QCOMPARE(result.status, status);
        QVERIFY2((status == 2 ? result.err : result.out).contains(text),
                 qPrintable(result.out + result.err));
        QVERIFY(!QFileInfo::exists(work("Out.gb")));
        QCOMPARE(readFile(work("-")), readFile(games_->path("good1.gb")));
    }

    void send_data()
    {
        QTest::addColumn<QString>("program"); // where the transfer program lies; empty: nowhere
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("eraseStatus"); // -1: killed by a signal
        QTest::addColumn<int>("loadStatus");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("err");
        const QStringList image = {"images/Pack One.gb"};
        QTest::addRow("both runs end with 0") << "gbt" << image << 0 << 0 << 0 << 2 << "";
        QTest::addRow("the erase fails, the load still runs")
            << "GBT" << image << 3 << 0 << 3 << 2 << "step 1 (GBT -e) failed with exit status 3";
        QTest::addRow("the load fails") << "GBT" << image << 0 << 4 << 4 << 2
                                        << "step 2 (GBT -l Pack One.gb) failed with exit status 4";
        QTest::addRow("both fail: the first one's status")
            << "GBT" << image << 5 << 6 << 5 << 2 << "step 1 (GBT -e) failed with exit status 5";
        QTest::addRow("the erase is killed, the load still runs")
            << "GBT" << image << -1 << 0 << 1 << 2 << "step 1 (GBT -e) failed: it crashed";
        QTest::addRow("a program given by path")
            << "tools/transfer" << QStringList{"--program", "tools/transfer", image[0]} << 0 << 0
            << 0 << 2 << "";
        QTest::addRow("no transfer program")
            << "" << image << 0 << 0 << 1 << 0 << "the transfer program GBT is not in";
        QTest::addRow("a missing image") << "GBT" << QStringList{"images/gone.gb"} << 0 << 0 << 1
                                         << 0 << "no image images/gone.gb";
        QTest::addRow("a program that cannot start")
            << "tools/transfer" << QStringList{"--program", "tools/none", image[0]} << 0 << 0 << 1
            << 0 << "step 1 (none -e) could not be started";
        QTest::addRow("no image") << "GBT" << QStringList{} << 0 << 0 << 2 << 0 << "no image given";
    }
    void send()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, eraseStatus);
        QFETCH(int, loadStatus);
        QFETCH(int, status);
        QFETCH(int, runs);
        QFETCH(QString, err);
        QDir(work_->path()).mkpath("images");
        QDir(work_->path()).mkpath("tools");
        writeFile(work("images/Pack One.gb"), packed({"good1.gb", "good2.gbc"}));
        if (!program.isEmpty())
            writeTransferProgram(work(program));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TRANSFER_LOG", work("log"));
        environment.insert("ERASE_STATUS",
                           eraseStatus < 0 ? QString("killed") : QString::number(eraseStatus));
        environment.insert("LOAD_STATUS", QString::number(loadStatus));

        const Result result = run(QStringList{"send"} + arguments, environment);
        QCOMPARE(result.status, status);
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
        const QStringList logged =
            QString::fromUtf8(readFile(work("log"))).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(logged.size(), runs);
        if (runs == 2) {
            // In the image's folder, with its bare name as one argument.
            const QString folder = QFileInfo(work("images")).canonicalFilePath();
            QCOMPARE(logged, QStringList({folder + " -e", folder + " -l Pack One.gb"}));
            QCOMPARE(result.out, QStringLiteral("transfer -e\ntransfer -l Pack One.gb\n"));
        }
    }

#ifdef Q_OS_UNIX
    // A size limit (ulimit -f) smaller than the image: a refused pack, not a killed process.
    void packUnderAFileSizeLimit()
    {
        const QByteArray earlier = patterned(50000, 'E');
        writeFile(work("Out.gb"), earlier);
        QProcess process;
        process.setWorkingDirectory(work_->path());
        process.setChildProcessModifier([] {
            const rlimit limit = {65536, 65536};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        process.start(DORVEL_CLI, resolved({"pack", "-o", "Out.gb", "@good1.gb", "@good2.gbc"}));
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("nothing written: ")), qPrintable(err));
        QCOMPARE(readFile(work("Out.gb")), earlier);
        QCOMPARE(QDir(work_->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"DORVEL.16M", "Out.gb"}));
    }

    void sendOfAProgramWithoutTheRightToRun()
    {
        QDir(work_->path()).mkpath("images");
        writeFile(work("images/x.gb"), packed({"good1.gb", "good2.gbc"}));
        writeFile(work("GBT"), "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(work("GBT"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const Result result = run({"send", "images/x.gb"});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains("step 1 (GBT -e) could not be started"),
                 qPrintable(result.err));
    }
#endif

    // The window's Create and the command line make the same file from the same games.
    void windowAndCommandLineWriteTheSameBytes()
    {
        const QStringList names = {"good1.gb", "half.gb", "good2.gbc"};
        for (const QString& name : names)
            QFile::copy(games_->path(name), work(name));
        MessageCatcher messages;
        {
            const CurrentFolder in(work_->path());
            FakePlatform platform;
            Form1 window(platform);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* list = window.findChild<QListWidget*>("File1");
            auto* create = window.findChild<QPushButton*>("Command1");
            auto* imageName = window.findChild<QLineEdit*>("Combo4");
            QVERIFY(list && create && imageName);
            for (const QString& name : names) {
                const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
                QCOMPARE(found.size(), 1);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(found[0]).center());
            }
            QTest::mouseClick(create, Qt::LeftButton);
            QVERIFY(imageName->isVisible());
            imageName->setText("Window.gb");
            QTest::mouseClick(create, Qt::LeftButton);
        }
        QCOMPARE(messages.texts, QStringList());

        // The window writes in list order.
        const Result result = run({"pack", "-o", "Cli.gb", "good1.gb", "good2.gbc", "half.gb"});
        QCOMPARE(result.status, 0);
        const QByteArray fromWindow = readFile(work("Window.gb"));
        QCOMPARE(fromWindow.size(), 32768 + 524288 + 32768 + 65536);
        QVERIFY(fromWindow == readFile(work("Cli.gb")));
    }
};

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
