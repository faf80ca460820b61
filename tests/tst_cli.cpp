// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built dorvel-cli as a user's script would, on small fixtures.
#include "RomFixtures.h"
#include "TestSupport.h"
#include "core/rom/RomText.h"
#include "core/selection/SizeAccounting.h"
#include "core/transfer/SendLog.h"
#include "window/Form1.h"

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
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The CRC-32 of zlib and the DAT files, bit by bit, as a reference apart from the tool's.
QString crc32Text(const QByteArray& bytes)
{
    // Reflected CRC-32: the register starts at all ones, each byte is xored into its low eight
    // bits, and each of the eight shifts right xors in the reflected polynomial 0xEDB88320
    // whenever the bit shifted out was 1. For the text "123456789" this gives cbf43926.
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    // The final xor undoes the all-ones start. The number is printed in lowercase hex and padded
    // with zeros to eight digits, so 0xABCD becomes "0000abcd", the form the crc attributes in the
    // DAT fixtures use.
    return QString::number(crc ^ 0xFFFFFFFF, 16).rightJustified(8, u'0');
}

// What one run of a program left behind.
struct Result
{
    // Stays -1 when the run timed out and was killed. It is -2 when the process ended abnormally,
    // and the exit code otherwise.
    int status = -1;
    // Standard output as text through printedText, which most comparisons use.
    QString out;
    QString err;
    // Kept raw for JSON parsing, and for the byte-exact check of what the transfer program passed
    // through.
    QByteArray outBytes; // as written
};

// The fixtures every test reads and none writes.
struct Games
{
    // Holds every fixture. It lasts as long as the Games object, which initTestCase makes once for
    // the whole test case.
    QTemporaryDir dir;
    // The menu template's bytes. init() writes them into each work folder as DORVEL.16M, and
    // packed() starts every expected image with them.
    QByteArray menu = makeRom({.title = "MENU", .seed = 'M'});

    // Absolute path of a fixture. resolved() maps "@name" to it.
    QString path(const QString& name) const { return dir.filePath(name); }

    // All fixtures are written at construction, so every test sees the same files.
    Games()
    {
        // A default makeRom image is 32 KiB long, as the listing rows show for GOOD ONE (length
        // 32768).
        writeFile(path("good1.gb"), makeRom({.title = "GOOD ONE", .seed = '1'}));
        // 64 KiB, colour flag 0x80 and type 0x1B. Inspect reports these as "Game Boy Color
        // enhanced" and "MBC5+RAM+BATTERY (0x1B)". With no RAM size it shows "RAM none" and "saves
        // none".
        writeFile(
            path("good2.gbc"),
            makeRom(
                {.length = 65536, .title = "GOOD TWO", .colourFlag = 0x80, .cartridgeType = 0x1B}));
        QByteArray broken = makeRom({.title = "BROKEN", .seed = 'b'});
        // Adding one to the stored header checksum byte makes it disagree with the computed one.
        // The tool then says "will not start", and list marks it "header checksum wrong".
        broken[0x14D] = char(broken[0x14D] + 1);
        writeFile(path("broken.gb"), broken);
        // 40000 patterned bytes with no Game Boy header. The odd length shapes offsets below, such
        // as 0x10000 + 40000 = 0x19C40 in the listed layouts.
        writeFile(path("notarom.gba"), patterned(40000, 'g'));
        // 512 KiB, so the card places it at 0x80000, the first multiple of its own size after the
        // 32 KiB menu.
        writeFile(path("half.gb"), makeRom({.length = 524288, .title = "HALF"}));
        // Two 1 MiB games. Placed at 1 MiB and 2 MiB, they end at 3 MiB, 24 Mbit, past the 16 Mbit
        // card.
        writeFile(path("mega1.gb"), makeRom({.length = 1 << 20, .title = "MEGA ONE"}));
        writeFile(path("mega2.gb"), makeRom({.length = 1 << 20, .title = "MEGA TWO"}));
        // Cartridge type 0xFC is used by the pack row that refuses a game needing hardware the
        // card does not have.
        writeFile(path("camera.gb"), makeRom({.title = "CAMERA", .cartridgeType = 0xFC}));
        // 256 KiB. Paired with trimmed.gb, it gives lengths that fit but places that do not.
        writeFile(path("quarter.gb"), makeRom({.length = 262144, .title = "QUARTER"}));
        // Declares 256 KiB and holds 200 KiB, as trimmed dumps do.
        writeFile(path("trimmed.gb"),
                  makeRom({.length = 204800, .title = "TRIMMED", .romSizeCode = 3}));
        // Zero bytes. When listed it is shorter than the menu area, and as the last game of a pack
        // it makes the write fail.
        writeFile(path("empty.gb"), {});
#ifdef Q_OS_LINUX
        // Files whose size is not their length, given through links: 0 bytes that give a
        // line, and 0 bytes that give the kernel's log to root and refuse anyone else.
        QFile::link("/proc/version", path("version.gb"));
        // These links exist only on Linux. The pack rows that name version.gb and kmsg.gb are
        // added under the same condition.
        QFile::link("/proc/kmsg", path("kmsg.gb"));
#endif
        // Declares 64 KiB and holds less: a walk over an image cannot trust its size byte.
        writeFile(path("short.gb"), makeRom({.length = 40000, .title = "SHORT", .romSizeCode = 1}));
        // An earlier image, made the way the tool makes them.
        writeFile(path("GB-IMG.GB"),
                  menu + readFile(path("good1.gb")) + readFile(path("good2.gbc")));
        // A second menu template with its own title and bytes. GB-IMG.GB does not start with it,
        // so under this template list reports a differing menu area and inspect calls GB-IMG.GB
        // good.
        writeFile(path("Other.16m"), makeRom({.title = "OTHER MENU", .seed = 'O'}));
        // Names a separator, a shell or an option parser could split.
        writeFile(path("Tetris@~@Deluxe.gb"), makeRom({.title = "TETRIS DX", .seed = 't'}));
#ifndef Q_OS_WIN // no line breaks in names there
        // A line break inside a file name. The pack row using it checks that the image comes out
        // the same as for any other name.
        writeFile(path("two\nlines.gb"), makeRom({.title = "TWO LINES", .seed = 'n'}));
#endif
        // Battery-backed saves; the second also has a clock and wants colour.
        writeFile(
            path("save1.gb"),
            makeRom(
                {.title = "SAVE ONE", .cartridgeType = 0x1B, .ramSizeCode = 0x02, .seed = 's'}));
        // A 64 KiB colour game with type 0x10 and RAM code 0x05. The JSON report shows these as a
        // clock and a 64 KiB battery save, and packNotes expects its colour and clock notes.
        writeFile(path("save2.gbc"), makeRom({.length = 65536,
                                              .title = "SAVE TWO",
                                              .colourFlag = 0x80,
                                              .cartridgeType = 0x10,
                                              .ramSizeCode = 0x05,
                                              .seed = 'S'}));
    }
};

} // namespace

// Each test slot starts the built dorvel-cli as a child process in a fresh temporary folder, with
// "@name" arguments turned into fixture paths. It then compares the exit status, standard output
// and standard error with expected texts. Status 2 stands for usage errors, 1 for failed work and
// 0 for success throughout.
class TestCli : public QObject
{
    Q_OBJECT

    std::unique_ptr<Games> games_;
    // Recreated by init() before every test and data row, so files one test writes never reach the
    // next.
    std::unique_ptr<QTemporaryDir> work_; // the current folder of each run
    // Set true only around runs that must see the real XDG_DATA_DIRS. Each such test sets it back
    // before its first comparison: a failing QCOMPARE returns from the test and would otherwise
    // leave it set for the tests that follow.
    bool systemDats_ = false;             // whether runs see the system's DAT files

    // Path inside the current work folder.
    QString work(const QString& name) const { return work_->filePath(name); }

    // "@name" stands for a shared game, so that the tables stay short.
    QStringList resolved(const QStringList& arguments) const
    {
        // Only a leading '@' marks a fixture, and mid(1) keeps the rest whole.
        // "@Tetris@~@Deluxe.gb" becomes the fixture path with both inner '@'s intact, and an
        // argument without a leading '@' passes unchanged.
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
        // Local, so the process object is destroyed at the end of run(), after its streams are
        // read.
        QProcess process;
        // The work folder is the child's current folder, where DORVEL.16M, DAT files and relative
        // targets are looked up.
        process.setWorkingDirectory(work_->path());
        // Figures in the expected texts are written with a decimal point, and only the DAT
        // files a test names are read.
        QProcessEnvironment pinned = environment;
        // C.UTF-8 makes figures such as 5.5625 Mbit print with a decimal point and names pass as
        // UTF-8, whatever the user's locale.
        pinned.insert("LC_ALL", "C.UTF-8");
        // XDG_DATA_DIRS points at a folder that is never created, so no system software list is
        // found.
        if (!systemDats_)
            pinned.insert("XDG_DATA_DIRS", work_->filePath("no-data"));
        // Never the card folder the user's own window remembers.
        if (!environment.contains("XDG_CONFIG_HOME"))
            pinned.insert("XDG_CONFIG_HOME", work_->filePath("config"));
        // Set before start(); a change after start would not reach the child.
        process.setProcessEnvironment(pinned);
        // The input name goes through resolved(), so "@good1.gb" feeds that fixture. The output
        // path is used as given, for example /dev/full.
        if (!input.isEmpty())
            process.setStandardInputFile(resolved({input}).first());
        if (!output.isEmpty())
            process.setStandardOutputFile(output);
        // The arguments are resolved here, so every caller can write "@name".
        process.start(DORVEL_CLI, resolved(arguments));
        // With no input file, standard input is our pipe. Closing it gives the child end-of-file,
        // so a command reading "-" ends instead of waiting.
        process.closeWriteChannel();
        Result result;
        // Two minutes per run. On a timeout the child is killed and the Result keeps status -1,
        // which no row expects, so the test fails instead of hanging.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        // A crash gives -2, which differs from every exit code the tests expect.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        // Read after the process ended; QProcess buffers the streams meanwhile. When standard
        // output went to a file, this is empty.
        result.outBytes = process.readAllStandardOutput();
        // Both streams go through printedText so that the comparisons work on text.
        result.out = printedText(result.outBytes);
        result.err = printedText(process.readAllStandardError());
        return result;
    }

    // Where dorvel-cli, started with XDG_STATE_HOME at state/, logs its sends. Windows has no
    // such variable: there it is the log of the user who runs the tests.
    QString sendLog() const
    {
#ifdef Q_OS_WIN
        // On Windows the path comes from the same function the tool uses, so it is the log of the
        // user running the tests.
        return sendLogPath();
#else
        // Tests that read the log set XDG_STATE_HOME to work("state"), so the log lies in the
        // vexo-dorvel folder beneath it.
        return work("state/vexo-dorvel/send.log");
#endif
    }

    // The menu, then the games named, one after another; "ff:N" stands for N bytes of erased
    // flash where the card could not start the next game.
    QByteArray packed(const QStringList& names) const
    {
        // The expected bytes: the menu, then each game verbatim, with "ff:N" padding where a game
        // waits for a start at a multiple of its size. For mega1 after the 32 KiB menu,
        // "ff:1015808" fills 1048576 − 32768 bytes, so mega1 starts at 1 MiB.
        QByteArray image = games_->menu;
        for (const QString& name : names) {
            // Everything after "ff:" is the byte count; "ff:1015808" adds 1015808 bytes of 0xFF.
            if (name.startsWith("ff:"))
                image += QByteArray(name.mid(3).toInt(), '\xFF');
            else
                image += readFile(games_->path(name));
        }
        // Games that are read whole are appended with no gap, so callers must list gaps
        // themselves.
        return image;
    }

private slots:
    // Built once for the whole test case, since the fixtures are only read.
    void initTestCase()
    {
        // Writing every fixture happens here, before the first test runs.
        games_ = std::make_unique<Games>();
    }

    // QTest calls this before every test function and every data row.
    void init()
    {
        // Replacing the pointer deletes the previous folder and everything a test left in it.
        work_ = std::make_unique<QTemporaryDir>();
        // Every test thus finds a template in its current folder, unless it removes it.
        writeFile(work("DORVEL.16M"), games_->menu); // found whatever its case
    }

    // Each row gives arguments, an exit status, and texts that standard output and standard error
    // must contain.
    void generalUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // An empty command line is a usage error with nothing on standard output.
        QTest::addRow("no command") << QStringList{} << 2 << ""
                                    << "no command given";
        QTest::addRow("unknown command") << QStringList{"unpack"} << 2 << ""
                                         << "unknown command 'unpack'";
        QTest::addRow("--help") << QStringList{"--help"} << 0 << "Usage: dorvel-cli"
                                << "";
        QTest::addRow("--version") << QStringList{"--version"} << 0 << "dorvel-cli 1.0.0\n"
                                   << "";
        // The expected text is a fragment of the send command's help.
        QTest::addRow("a command's help")
            << QStringList{"send", "--help"} << 0 << "whatever the first's exit status"
            << "";
        // The option parser's message names the option without its dashes.
        QTest::addRow("unknown option") << QStringList{"inspect", "--bogus", "@good1.gb"} << 2 << ""
                                        << "Unknown option 'bogus'";
    }
    void generalUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // Run with the system environment, pinned as run() does.
        const Result result = run(arguments);
        QCOMPARE(result.status, status);
        QVERIFY2(result.out.contains(out), qPrintable(result.out));
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
        // contains("") is always true, so this line adds the other half: standard error is empty
        // exactly when a row expects no error text.
        QCOMPARE(result.err.isEmpty(), err.isEmpty());
    }

    // A command within two edits of one name, or the start of one, is pointed to it.
    void unknownCommands_data()
    {
        // The message is the first line. The second line, the pointer to --help, is the same for
        // every row.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::addRow("two letters swapped") << "lsit"
                                             << "unknown command 'lsit'; did you mean 'list'?";
        QTest::addRow("a letter missing") << "inpect"
                                          << "unknown command 'inpect'; did you mean 'inspect'?";
        // "dta" becomes "dats" by inserting an a after the d and changing the last a to s: two
        // edits.
        QTest::addRow("two edits") << "dta"
                                   << "unknown command 'dta'; did you mean 'dats'?";
        // "ext" is three letters short of "extract" but a prefix of it, which the prefix rule
        // accepts.
        QTest::addRow("the start of one") << "ext"
                                          << "unknown command 'ext'; did you mean 'extract'?";
        // Three edits from each command is past the limit of two, and "lake" is no prefix.
        QTest::addRow("three edits from every command") << "lake"
                                                        << "unknown command 'lake'";
        // "lass" is two substitutions from "list" and two from "dats". With two equally near
        // commands, no suggestion is made.
        QTest::addRow("two edits from both dats and list") << "lass"
                                                           << "unknown command 'lass'";
        QTest::addRow("nothing near") << "frobnicate"
                                      << "unknown command 'frobnicate'";
    }
    void unknownCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        const Result result = run({command});
        QCOMPARE(result.status, 2);
        // The whole of standard error is compared, so nothing but these two lines may appear.
        QCOMPARE(result.err, "dorvel-cli: " + message + "\ndorvel-cli: see 'dorvel-cli --help'\n");
        // An unknown command prints nothing on standard output.
        QCOMPARE(result.out, QString());
    }

    // Qt's usage line puts every option under "[options]": one a command cannot do without
    // is named with its arguments.
    void usageLines_data()
    {
        // Only the first line of each command's help is compared.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("line");
        QTest::addRow("inspect") << "inspect"
                                 << "Usage: dorvel-cli [options] inspect FILE...";
        QTest::addRow("dats") << "dats"
                              << "Usage: dorvel-cli [options] dats";
        QTest::addRow("list") << "list"
                              << "Usage: dorvel-cli [options] list IMAGE";
        QTest::addRow("extract") << "extract"
                                 << "Usage: dorvel-cli [options] extract IMAGE";
        QTest::addRow("pack") << "pack"
                              << "Usage: dorvel-cli [options] pack -o IMAGE GAME...";
        QTest::addRow("send") << "send"
                              << "Usage: dorvel-cli [options] send IMAGE";
    }
    void usageLines()
    {
        QFETCH(QString, command);
        QFETCH(QString, line);
        // The help goes to standard output with status 0.
        const Result result = run({command, "--help"});
        QCOMPARE(result.status, 0);
        // section(u'\n', 0, 0) is the text before the first line break.
        QCOMPARE(result.out.section(u'\n', 0, 0), line);
    }

    // verdictLines lists, in order, the verdict lines of standard output without their two-space
    // indent. Each found line need only start with the expected one, so any text after the verdict
    // is allowed.
    void inspect_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("verdictLines");
        QTest::addRow("good ROMs") << QStringList{"@good1.gb", "@good2.gbc"} << 0
                                   << QStringList{"verdict          good", "verdict          good"};
        // The broken checksum makes the status 1 even though the other file is good.
        QTest::addRow("a broken checksum among good ones")
            << QStringList{"@good1.gb", "@broken.gb"} << 1
            << QStringList{"verdict          good", "verdict          will not start"};
        // Any file without a header gets a verdict too, and fails the run.
        QTest::addRow("not a ROM") << QStringList{"@notarom.gba"} << 1
                                   << QStringList{"verdict          not a Game Boy ROM"};
        // Its failure goes to standard error, the good one's report to standard output.
        QTest::addRow("a missing file")
            << QStringList{"@good1.gb", "missing.gb"} << 1 << QStringList{"verdict          good"};
        // The work folder's DORVEL.16M is the menu GB-IMG.GB starts with, so the file is a pack
        // image. That verdict is no failure, so the status is 0.
        QTest::addRow("an earlier image, by the current folder's template")
            << QStringList{"@GB-IMG.GB"} << 0 << QStringList{"verdict          pack image"};
        QTest::addRow("an earlier image, another template")
            << QStringList{"--template", "@Other.16m", "@GB-IMG.GB"} << 0
            << QStringList{"verdict          good"};
        // A missing template fails with 1 before any verdict, so no verdict line may appear.
        QTest::addRow("a template that is missing")
            << QStringList{"--template", "none.16m", "@good1.gb"} << 1 << QStringList{};
        // With no file it is a usage error.
        QTest::addRow("no file") << QStringList{} << 2 << QStringList{};
    }
    void inspect()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QStringList, verdictLines);
        // The row's arguments follow "inspect"; run() resolves the "@" names.
        const Result result = run(QStringList{"inspect"} + arguments);
        QCOMPARE(result.status, status);
        QStringList found;
        for (const QString& line : result.out.split(u'\n')) {
            // A verdict line is a field line indented by two spaces.
            if (line.startsWith("  verdict"))
                found.append(line.mid(2));
        }
        QCOMPARE(found.size(), verdictLines.size());
        for (qsizetype i = 0; i < found.size(); ++i)
            QVERIFY2(found[i].startsWith(verdictLines[i]), qPrintable(found[i]));
        // filter(".gb") keeps every argument containing ".gb", which includes .gbc and .gba. When
        // fewer verdicts are printed than such files, one failed and must have said so on standard
        // error. In "a missing file", two names give one verdict.
        if (verdictLines.size() < arguments.filter(".gb").size())
            QVERIFY(!result.err.isEmpty());
        // An unreadable file is reported on standard error in the text form, never as a report on
        // standard output.
        QVERIFY2(!result.out.contains("cannot be read"), qPrintable(result.out));
    }

    // A name in any script prints as itself, in results as in messages.
    void namesPrintInEveryScript()
    {
        // The name is built from UTF-8 bytes with several multi-byte characters. It is copied into
        // the work folder, so it is passed bare, relative to the current folder.
        const QString name = QString::fromUtf8("Pok\xc3\xa9mon \xe3\x83\x9d\xe3\x82\xb1.gb");
        QVERIFY(QFile::copy(games_->path("good1.gb"), work(name)));
        const Result shown = run({"inspect", name});
        QCOMPARE(shown.status, 0);
        // The report's first line is the name as given, which must come back byte for byte.
        QVERIFY2(shown.out.startsWith(name + "\n"), qPrintable(shown.out));
        // A missing file fails list with 1, and its message quotes the name as given.
        const Result refused = run({"list", "gone " + name});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains("gone " + name), qPrintable(refused.err));
    }

    void inspectShowsEveryField()
    {
        // The whole report of good2.gbc is compared with one built from the library's own reading
        // and from independent CRC-32 and SHA-1 of the file.
        const Result result = run({"inspect", "@good2.gbc"});
        QCOMPARE(result.status, 0);
        // The stored checksums come from readRom. The expected lines require stored and computed
        // to be the same figure and the check to say ok.
        const RomReport report = readRom(games_->path("good2.gbc"), {}, RomRead::WholeFile);
        // The stored header checksum as 0x followed by two upper-case hex digits; 10 prints as
        // 0x0A.
        const QString header =
            QStringLiteral("0x%1").arg(QString::number(report.header->storedHeaderChecksum, 16)
                                           .toUpper()
                                           .rightJustified(2, u'0'));
        // The global checksum is 16 bits, so it prints with four digits; 255 prints as 0x00FF.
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
            "  saves            none\n"
            "  clock            no\n"
            "  rumble           no\n"
            "  on the card      runs on this card\n"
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
        // Comparing lists of lines shows which line differs on failure. The trailing "\n" gives an
        // empty last element on both sides.
        QCOMPARE(result.out.split(u'\n'), expected.split(u'\n'));
    }

    void inspectJsonParsesBack()
    {
        // The four fixtures cover a good ROM, a failing checksum, a file with no header and a pack
        // image. missing.gb adds an unreadable file and makes the status 1.
        const QStringList names = {"good1.gb", "broken.gb", "notarom.gba", "GB-IMG.GB"};
        QStringList arguments = {"inspect", "--json"};
        for (const QString& name : names)
            arguments.append("@" + name);
        arguments.append("missing.gb");
        const Result result = run(arguments);
        QCOMPARE(result.status, 1);
        QJsonParseError error;
        // All of standard output must be one JSON array, with one object per file, the missing one
        // included.
        const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray array = document.array();
        // One object more than names, for missing.gb.
        QCOMPARE(array.size(), names.size() + 1);

        // The same menu area the tool reads from the current folder, so readRom judges GB-IMG.GB
        // as a pack image just as the tool does.
        const QByteArray menuArea = readMenuArea(work("DORVEL.16M"));
        for (qsizetype i = 0; i < names.size(); ++i) {
            // Each object is checked against what the library reports for that file, so the JSON
            // follows the same judgement as the text report.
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
            // toInteger(-1) gives -1 when the field is absent or null, matching value_or(-1) for a
            // header without a known size.
            QCOMPARE(header["romSize"].toObject()["bytes"].toInteger(-1),
                     report.header->romBytes.value_or(-1));
        }
        // A separate run for a game with a battery save and a clock, so those fields can be
        // checked by value.
        const Result saving = run({"inspect", "--json", "@save2.gbc"});
        const QJsonObject saves =
            QJsonDocument::fromJson(saving.out.toUtf8()).array()[0].toObject()["header"].toObject();
        // 65536 bytes is the 64 KiB save that RAM code 0x05 gives save2.gbc here.
        QCOMPARE(saves["saves"].toObject(),
                 QJsonObject(
                     {{"kind", "battery"}, {"bytes", 65536}, {"text", "battery-backed, 64 KiB"}}));
        QCOMPARE(saves["clock"], QJsonValue(true));
        QCOMPARE(saves["rumble"], QJsonValue(false));
        // The unreadable file comes last, as it did on the command line, and carries its own error
        // text.
        const QJsonObject missing = array.last().toObject();
        QCOMPARE(missing["verdict"].toString(), QStringLiteral("cannot be read"));
        QVERIFY(!missing["error"].toString().isEmpty());
    }

    // A DAT in the current folder, or given with --dat: good1 verified, good2 a bad dump.
    void datFilesJudgeDumps()
    {
        // A minimal Logiqx DAT: one game element per ROM, with the file's real size, CRC-32 and
        // SHA-1, and a status attribute.
        QString dat = "<datafile>";
        // The structured binding walks two rows: good1 is listed as verified, good2 as a bad dump.
        for (const auto& [name, title, status] : {std::tuple{"good1.gb", "Good One", "verified"},
                                                  {"good2.gbc", "Good Two", "baddump"}}) {
            const QByteArray rom = readFile(games_->path(name));
            // The two-string arg fills %1 and %2 and the size fills %3. CRC, SHA-1 and status then
            // fill %4 to %6.
            dat +=
                QStringLiteral("<game name=\"%1\"><rom name=\"%2\" size=\"%3\" crc=\"%4\" "
                               "sha1=\"%5\" status=\"%6\"/></game>")
                    .arg(title, name)
                    .arg(rom.size())
                    .arg(crc32Text(rom),
                         QCryptographicHash::hash(rom, QCryptographicHash::Sha1).toHex(), status);
        }
        writeFile(work("Dumps.dat"), (dat + "</datafile>").toUtf8());

        // With no arguments, dats finds Dumps.dat in the current folder and counts its two
        // entries. System lists stay out because systemDats_ is false.
        Result result = run({"dats"});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, work("Dumps.dat") + ": 2 entries (Logiqx)\n");

        // half.gb is in neither list, and a bad dump only shows in inspect, so the status stays 0.
        result = run({"inspect", "@good1.gb", "@good2.gbc", "@half.gb"});
        QCOMPARE(result.status, 0);
        QStringList dumps;
        for (const QString& line : result.out.split(u'\n')) {
            // mid(19) drops "  dump" and its padding, 19 characters, leaving the value column.
            if (line.startsWith("  dump"))
                dumps.append(line.mid(19));
        }
        QCOMPARE(dumps, QStringList({"verified: Good One", "listed as a bad dump: Good Two",
                                     "not in the lists"}));

        // Pack refuses a game listed as a bad dump, so the target is never created.
        result = run({"pack", "-o", "Out.gb", "@good1.gb", "@good2.gbc"});
        QCOMPARE(result.status, 1);
        QVERIFY2(
            result.err.contains(games_->path("good2.gbc") + ": listed as a bad dump: Good Two\n"),
            qPrintable(result.err));
        QVERIFY(!QFile::exists(work("Out.gb")));
        // Written while the dumps were summed, the image is dropped whole, its hidden
        // temporary too.
        QCOMPARE(QDir(work_->path()).entryList({".Out.gb*"}, QDir::Files | QDir::Hidden),
                 QStringList());
        // --force lets the bad dump through.
        QCOMPARE(run({"pack", "--force", "-o", "Out.gb", "@good1.gb", "@good2.gbc"}).status, 0);

        // The same DAT named from elsewhere; a broken one beside it is told, by its line.
        QVERIFY(QDir(work_->path()).mkdir("elsewhere"));
        // Moved out of the current folder and given another ending, so it is read only because
        // --dat names it.
        QVERIFY(QFile::rename(work("Dumps.dat"), work("elsewhere/Dumps.xml")));
        // The game element is never closed. The parser notices on the third line, where
        // </datafile> arrives while <game> is still open.
        writeFile(work("Broken.dat"), "<datafile>\n<game>\n</datafile>\n");
        result = run({"inspect", "--dat", work("elsewhere/Dumps.xml"), "@good1.gb"});
        QVERIFY2(result.out.contains("  dump             verified: Good One\n"),
                 qPrintable(result.out));
        // A broken DAT in the current folder is reported by its path and line, while the DAT given
        // with --dat still judges the dump.
        QVERIFY2(result.err.contains("Broken.dat: line 3: "), qPrintable(result.err));
        // dats ends with 1 while any DAT it finds cannot be read.
        QCOMPARE(run({"dats"}).status, 1);
    }

    // A DAT's texts are the DAT author's: a line break or tab in a description stays on the
    // row it belongs to, written as an escape, and cannot forge a row of its own.
    void datTextsStayOnTheirRow()
    {
        // The forged entry matches good1.gb by size, CRC and SHA-1, so its description is the name
        // inspect prints after "verified:".
        const QByteArray rom = readFile(games_->path("good1.gb"));
        // &#10; and &#9; are XML character references for a line feed and a tab. Once parsed, the
        // description holds a line break followed by text shaped like a second dump row.
        writeFile(work("Forged.dat"),
                  QStringLiteral("<datafile><game name=\"x\"><description>Evil&#10;  dump"
                                 "             verified:&#9;Forged</description><rom "
                                 "name=\"good1.gb\" size=\"%1\" crc=\"%2\" sha1=\"%3\"/></game>"
                                 "</datafile>")
                      .arg(rom.size())
                      .arg(crc32Text(rom),
                           QCryptographicHash::hash(rom, QCryptographicHash::Sha1).toHex())
                      .toUtf8());
        const Result result = run({"inspect", "@good1.gb"});
        // Printed, the break and tab appear as the two-character escapes \n and \t, so the whole
        // description stays on one row.
        QVERIFY2(result.out.contains("  dump             verified: Evil\\n  dump             "
                                     "verified:\\tForged\n"),
                 qPrintable(result.out));
        // No line may begin as a forged dump row.
        QVERIFY2(!result.out.contains("\n  dump             verified: Forged"),
                 qPrintable(result.out));
    }

    // Debian's mame-data, as a user who installed it sees it.
    void datsCountsTheSystemSoftwareLists()
    {
#ifdef Q_OS_WIN
        // QSKIP ends the test here, so nothing below runs on Windows.
        QSKIP("the system's software lists are Debian's mame-data");
#endif
        const QString hash = QStringLiteral("/usr/share/games/mame/hash/");
        // Where the package is missing, the test is skipped rather than failed.
        if (!QFileInfo::exists(hash + "gameboy.xml") || !QFileInfo::exists(hash + "gbcolor.xml"))
            QSKIP("mame-data is not installed");
        QStringList expected;
        // The expected counts come from the installed files themselves, so they follow whatever
        // entries those files hold.
        for (const QString& name : {QStringLiteral("gameboy.xml"), QStringLiteral("gbcolor.xml")}) {
            // Every dump of these lists is one rom line with a name and a CRC.
            const qsizetype dumps =
                QString::fromUtf8(readFile(hash + name))
                    .count(QRegularExpression(R"(<rom name="[^"]*" size="[^"]*" crc=)"));
            expected.append(
                QStringLiteral("%1: %2 entries (MAME software list)").arg(hash + name).arg(dumps));
        }
        // Turns off run()'s no-data folder, so this test's own XDG_DATA_DIRS reaches the program.
        systemDats_ = true;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_DIRS", "/usr/share");
        // A cache inside the work folder: the first run fills it and the second must answer from
        // it, without touching the user's cache.
        environment.insert("XDG_CACHE_HOME", work("cache"));
        const Result result = run({"dats"}, environment);
        // The next time they are answered from the cache, with the same entries.
        const QJsonArray sources =
            QJsonDocument::fromJson(run({"dats", "--json"}, environment).outBytes).array();
        // Reset before the comparisons, since a failing QCOMPARE returns from the test.
        systemDats_ = false;
        QCOMPARE(result.status, 0);
        // trimmed drops the final line break, so the split gives exactly one line per list.
        QCOMPARE(result.out.trimmed().split(u'\n'), expected);
        QCOMPARE(sources.size(), 2);
        for (const QJsonValue& source : sources) {
            // Every source of the second run was served from the cache, and its path and count
            // match a line of the first run.
            QVERIFY(source["cached"].toBool());
            QVERIFY(expected.contains(QStringLiteral("%1: %2 entries (MAME software list)")
                                          .arg(source["path"].toString())
                                          .arg(source["entries"].toInt())));
        }
    }

#ifdef Q_OS_UNIX
    // Relative XDG folders are ignored, as the base directory rule says: no software list is
    // looked up, and no cache made, under whatever folder is current.
    void relativeXdgFoldersAreIgnored()
    {
        // A one-entry software list, written in two places. One is under relative/games/mame/hash,
        // where the relative XDG_DATA_DIRS would lead. The other is list.dat in the current
        // folder, which is searched anyway.
        const QByteArray list = "<softwarelist name=\"gameboy\"><software name=\"x\"><part "
                                "name=\"cart\"><dataarea name=\"rom\"><rom name=\"x.gb\" "
                                "size=\"32768\" crc=\"0000abcd\"/></dataarea></part></software>"
                                "</softwarelist>\n";
        QDir(work_->path()).mkpath("relative/games/mame/hash");
        writeFile(work("relative/games/mame/hash/gameboy.xml"), list);
        writeFile(work("list.dat"), list);
        // A home folder inside the work folder, so the cache falls back to HOME/.cache there.
        QDir(work_->path()).mkpath("home");
        systemDats_ = true;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_DIRS", "relative");
        // A relative cache folder too, which must be ignored like the data folders.
        environment.insert("XDG_CACHE_HOME", "relative-cache");
        environment.insert("HOME", work("home"));
        const Result result = run({"dats"}, environment);
        systemDats_ = false;
        QCOMPARE(result.status, 0);
        // Only list.dat is counted. "1 entries" is the tool's wording for every count.
        QCOMPARE(result.out, work("list.dat") + ": 1 entries (MAME software list)\n");
        // No folder was made under the relative cache name.
        QVERIFY(!QFileInfo::exists(work("relative-cache")));
        // The cache went to the fallback under HOME, one file for the one list read.
        QCOMPARE(QDir(work("home/.cache/vexo-dorvel/dats")).entryList(QDir::Files).size(), 1);
    }
#endif

    // A DAT given on the command line that cannot be used: the check it was asked for did not
    // run, so inspect ends with 1 and its JSON names the DAT, and pack writes nothing.
    void aGivenDatThatCannotBeUsedFails_data()
    {
        // dat is the value given to --dat. why is the expected error of its JSON entry; when it is
        // empty, only a non-empty error is checked.
        QTest::addColumn<QString>("dat");
        QTest::addColumn<QString>("why");
        // noSuchFile() is the platform's text for a missing file, compared in full.
        QTest::addRow("missing") << "missing.dat" << noSuchFile();
        QTest::addRow("not a DAT") << "other.xml"
                                   << "";
    }
    void aGivenDatThatCannotBeUsedFails()
    {
        QFETCH(QString, dat);
        QFETCH(QString, why);
        // other.xml is well-formed XML but no DAT. It is written in every row, and only the "not a
        // DAT" row names it.
        writeFile(work("other.xml"), "<html/>\n");
        const Result inspect = run({"inspect", "--json", "--dat", dat, "@good1.gb"});
        QCOMPARE(inspect.status, 1);
        // unusedDats in the first file's object lists each DAT given but not used, with its path
        // as given and the reason.
        const QJsonArray unused =
            QJsonDocument::fromJson(inspect.outBytes).array()[0].toObject()["unusedDats"].toArray();
        QCOMPARE(unused.size(), 1);
        QCOMPARE(unused[0]["path"].toString(), dat);
        if (!why.isEmpty())
            QCOMPARE(unused[0]["error"].toString(), why);
        QVERIFY(!unused[0]["error"].toString().isEmpty());

        // Two games are given, so the refusal comes from the DAT and not from too few games.
        const Result pack = run({"pack", "-o", "Out.gb", "--dat", dat, "@good1.gb", "@good2.gbc"});
        QCOMPARE(pack.status, 1);
        QVERIFY2(pack.err.contains("nothing written: a DAT given with --dat cannot be used"),
                 qPrintable(pack.err));
        QVERIFY(!QFileInfo::exists(work("Out.gb")));
        // The lists are read while the games are copied: the hidden copy goes too.
        QCOMPARE(QDir(work_->path()).entryList({".Out.gb*"}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    void pack_data()
    {
        // written lists the fixtures, and any "ff:N" gaps, that must follow the menu in the image.
        // An empty list means Out.gb must still hold its earlier bytes.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QStringList>("written"); // the games in the image; empty: none written

        // Out.gb is relative to the work folder, where pack() first writes an earlier image.
        const QStringList target = {"-o", "Out.gb"};
        QTest::addRow("two games") << target + QStringList{"@good1.gb", "@good2.gbc"} << 0 << ""
                                   << QStringList{"good1.gb", "good2.gbc"};
        // The same game may appear twice; each copy is placed in turn.
        QTest::addRow("in the order given")
            << QStringList{"-o", "Out.gb", "@good1.gb", "@good2.gbc", "@good1.gb"} << 0 << ""
            << QStringList{"good1.gb", "good2.gbc", "good1.gb"};
        // 64 KiB, then 32 KiB: the card starts the larger game only at a multiple of its size.
        QTest::addRow("placed where the card starts them")
            << QStringList{"-o", "Out.gb", "@good2.gbc", "@good1.gb"} << 0
            << "note: each game starts at a multiple of its own size, so the card's menu lists "
               "them in this order: " +
                   games_->path("good1.gb") + ", " + games_->path("good2.gbc")
            << QStringList{"good1.gb", "good2.gbc"};
        // With --layout listed, good2 follows the menu at 0x8000, 32 KiB, which is no multiple of
        // 64 KiB. It is written there anyway, with a note.
        QTest::addRow("one after another on request")
            << QStringList{"-o", "Out.gb", "--layout", "listed", "@good2.gbc", "@good1.gb"} << 0
            << "note: the card cannot start " + games_->path("good2.gbc") +
                   " at 0x008000: a game of 64 KiB must start at a multiple of 64 KiB"
            << QStringList{"good2.gbc", "good1.gb"};
        // An unknown layout is a usage error, so nothing is written.
        QTest::addRow("an unknown layout")
            << QStringList{"-o", "Out.gb", "--layout", "tight", "@good1.gb", "@good2.gbc"} << 2
            << "--layout is card or listed, not tight" << QStringList{};
        // good1 at 0x8000 and good2 at 0x10000 end at 0x20000, 1 Mbit, within the 4 Mbit card.
        QTest::addRow("the 4 Mbit card, just fits")
            << target + QStringList{"--card", "4", "@good1.gb", "@good2.gbc"} << 0 << ""
            << QStringList{"good1.gb", "good2.gbc"};
        // half.gb must start at 512 KiB and ends at 1 MiB, 8 Mbit, twice what the card holds.
        QTest::addRow("too big for the 4 Mbit card")
            << target + QStringList{"--card", "4", "@half.gb", "@good1.gb"} << 1
            << "too big for the card: 8 Mbit, the card holds 4 Mbit" << QStringList{};
        // 32 + 256 + 200 KiB fit the 512 KiB card by their lengths; but both games start only
        // at multiples of 256 KiB, and the second ends at 512 + 200 KiB, 5.5625 Mbit.
        QTest::addRow("lengths that fit, places that do not")
            << target + QStringList{"--card", "4", "@quarter.gb", "@trimmed.gb"} << 1
            << "the image is too big for the card: 5.5625 Mbit, the card holds 4 Mbit\n"
               "dorvel-cli: The games' lengths fit, but the card starts each game only at a "
               "multiple of its own size, so their places take 5.5625 Mbit: leave out quarter.gb."
            << QStringList{};
        // mega1 at 1 MiB and mega2 at 2 MiB end at 3 MiB: 24 Mbit against 16.
        QTest::addRow("too big for the 16 Mbit card")
            << target + QStringList{"@mega1.gb", "@mega2.gb"} << 1
            << "too big for the card: 24 Mbit, the card holds 16 Mbit" << QStringList{};
        // With the check off the image is written in full. The gap of 1048576 − 32768 = 1015808
        // bytes pads from the menu to mega1's start at 1 MiB.
        QTest::addRow("too big, size check off")
            << target + QStringList{"--no-size-check", "@mega1.gb", "@mega2.gb"} << 0 << ""
            << QStringList{"ff:1015808", "mega1.gb", "mega2.gb"};
        // A single game is also too few, but the size is told first.
        QTest::addRow("too big comes before too few")
            << target + QStringList{"--card", "4", "@mega1.gb"} << 1 << "too big for the card"
            << QStringList{};
        // One game is refused: a pack needs at least two.
        QTest::addRow("one game") << target + QStringList{"@good1.gb"} << 1
                                  << "too few games: a pack image needs at least two"
                                  << QStringList{};
        QTest::addRow("no game") << target << 1 << "too few games" << QStringList{};
        // The broken checksum refuses the pack unless --force is given.
        QTest::addRow("a game that will not start")
            << target + QStringList{"@good1.gb", "@broken.gb"} << 1
            << games_->path("broken.gb") + ": will not start" << QStringList{};
        // Forced, the image is written and the reason is still told on standard error.
        QTest::addRow("a game that will not start, forced")
            << target + QStringList{"--force", "@good1.gb", "@broken.gb"} << 0
            << games_->path("broken.gb") + ": will not start"
            << QStringList{"good1.gb", "broken.gb"};
        QTest::addRow("hardware the card does not have")
            << target + QStringList{"@good1.gb", "@camera.gb"} << 1
            << games_->path("camera.gb") +
                   ": will not run on this card: it needs hardware the card does not have"
            << QStringList{};
        QTest::addRow("not a ROM") << target + QStringList{"@good1.gb", "@notarom.gba"} << 1
                                   << "notarom.gba: not a Game Boy ROM" << QStringList{};
        QTest::addRow("an earlier image") << target + QStringList{"@good1.gb", "@GB-IMG.GB"} << 1
                                          << "GB-IMG.GB: pack image" << QStringList{};
        QTest::addRow("a missing game") << target + QStringList{"@good1.gb", "gone.gb"} << 1
                                        << "cannot read gone.gb" << QStringList{};
        // empty.gb as the last game makes the write fail even when forced, and Out.gb keeps its
        // earlier bytes.
        QTest::addRow("an empty last game fails the write")
            << target + QStringList{"--force", "@good1.gb", "@empty.gb"} << 1
            << "nothing written: the last game" << QStringList{};
#ifdef Q_OS_LINUX
        // Not measured, not packed, forced or not: the image would leave it out.
        for (const bool forced : {false, true}) {
            // Each row is added once without and once with --force. The suffix keeps the row names
            // unique.
            const QStringList force = forced ? QStringList{"--force"} : QStringList{};
            const char* how = forced ? ", forced" : "";
            // /proc/version reports a size of 0 bytes but gives a line when read. The tool refuses
            // it rather than pack bytes its size did not announce.
            QTest::addRow("a game that gives more than its size%s", how)
                << target + force + QStringList{"@good1.gb", "@version.gb", "@good2.gbc"} << 1
                << "cannot read " + games_->path("version.gb") +
                       ": Gives more than the 0 bytes its size says, so it cannot be read whole"
                << QStringList{};
            // Refused at its opening, or for what it gives, as the user running it may read.
            QTest::addRow("the kernel's log%s", how)
                << target + force + QStringList{"@good1.gb", "@kmsg.gb", "@good2.gbc"} << 1
                << "cannot read " + games_->path("kmsg.gb") << QStringList{};
        }
#endif
        // A template named with --template that does not exist.
        QTest::addRow("a missing template")
            << target + QStringList{"--template", "none.16m", "@good1.gb", "@good2.gbc"} << 1
            << "cannot read the menu template none.16m: " + noSuchFile() << QStringList{};
        // The target's folder does not exist, so pack creates nothing and the earlier Out.gb
        // stays.
        QTest::addRow("an unwritable target")
            << QStringList{"-o", "no/such/folder/Out.gb", "@good1.gb", "@good2.gbc"} << 1
            << "nothing written: cannot create" << QStringList{};
        // Only the leading '@' is resolved; the rest of the name passes as it is.
        QTest::addRow("a name holding @~@")
            << target + QStringList{"@Tetris@~@Deluxe.gb", "@good1.gb"} << 0 << ""
            << QStringList{"Tetris@~@Deluxe.gb", "good1.gb"};
#ifndef Q_OS_WIN
        QTest::addRow("a name holding a newline")
            << target + QStringList{"@two\nlines.gb", "@good2.gbc"} << 0 << ""
            << QStringList{"two\nlines.gb", "good2.gbc"};
#endif
        // Without -o there is no target, which is a usage error.
        QTest::addRow("no target") << QStringList{"@good1.gb", "@good2.gbc"} << 2
                                   << "give it with -o IMAGE" << QStringList{};
        // Only 4 and 16 are card sizes.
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
        // An earlier image, which pack may replace.
        const QByteArray earlier = games_->menu + patterned(50000, 'E');
        // An earlier image, written before every row, so a refused pack can be shown to leave it
        // byte for byte.
        writeFile(work("Out.gb"), earlier);

        // The row's arguments follow "pack".
        const Result result = run(QStringList{"pack"} + arguments);
        QCOMPARE(result.status, status);
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
        // Either the earlier image is unchanged and nothing is printed, or the file holds exactly
        // the packed bytes and the summary opens with the game count.
        if (written.isEmpty()) {
            QCOMPARE(readFile(work("Out.gb")), earlier);
            QVERIFY(result.out.isEmpty());
        } else {
            QCOMPARE(readFile(work("Out.gb")), packed(written));
            // The count leaves out "ff:" gaps, so "too big, size check off" counts 2 games from
            // three entries.
            QVERIFY2(result.out.startsWith(
                         QStringLiteral("Out.gb: %1 games, ")
                             .arg(written.filter(QRegularExpression("^(?!ff:)")).size())),
                     qPrintable(result.out));
        }
        // Nothing but the fixtures and the target lies in the folder afterwards.
        QCOMPARE(QDir(work_->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"DORVEL.16M", "Out.gb"}));
    }

    // A command that names no card takes the one the window keeps, else the 16 Mbit card.
    void theKeptCardIsTheDefault_data()
    {
        // Each row writes one cardMbit line, or no settings file at all.
        QTest::addColumn<QString>("kept"); // the settings file's line; empty: no file
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("status");
        // good1 at 0x8000 and half.gb at 0x80000 end at 1 MiB, 8 Mbit: over the 4 Mbit card and
        // within the 16 Mbit one.
        const QString tooBig = "the image is too big for the card: 8 Mbit, the card holds 4 Mbit";
        QTest::addRow("none kept") << ""
                                   << "" << 0;
        QTest::addRow("the 4 Mbit card") << "cardMbit=4" << tooBig << 1;
        QTest::addRow("the 16 Mbit card") << "cardMbit=16"
                                          << "" << 0;
        // A value that is no number leaves the 16 Mbit default in force.
        QTest::addRow("no size") << "cardMbit=huge"
                                 << "" << 0;
    }
    void theKeptCardIsTheDefault()
    {
        QFETCH(QString, kept);
        QFETCH(QString, err);
        QFETCH(int, status);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The same folder run() would choose, named here so that the settings file written below
        // is the one read.
        environment.insert("XDG_CONFIG_HOME", work("config"));
        QDir().mkpath(work("config/vexo-dorvel"));
        // An empty row leaves the folder without a dorvel.ini.
        if (!kept.isEmpty())
            writeFile(work("config/vexo-dorvel/dorvel.ini"),
                      ("[General]\n" + kept + "\n").toUtf8());
        // 32 KiB, and 512 KiB where the card starts it: 8 Mbit.
        const Result result =
            run({"pack", "--dry-run", "--quiet", "@good1.gb", "@half.gb"}, environment);
        // --dry-run writes nothing and --quiet silences notes, so standard error holds the size
        // error only when there is one.
        QCOMPARE(result.status, status);
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
    }

    // An image never takes the place of a game being packed or of the card kit's files, and
    // of any other file that is no pack image only when asked.
    void packKeepsGamesAndTheKit_data()
    {
        // target is the -o name inside the work folder.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("content"); // of the target before; empty: a game's own
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("err"); // empty: written
        // A valid ROM that is not one of the games being packed.
        const QByteArray rom = makeRom({.title = "BYSTANDER", .seed = 'y'});
        QTest::addRow("one of the games") << "mine.gb" << QByteArray() << true
                                          << "mine.gb cannot be replaced: is one of the games "
                                             "being packed";
        QTest::addRow("a link to one of the games")
            << "link.gb" << QByteArray() << true
            << "link.gb cannot be replaced: is one of the games being packed";
        QTest::addRow("the transfer program")
            << "gbt" << QByteArray("#!/bin/sh\n") << true
            << "gbt cannot be replaced: is the card kit's transfer program GBT";
        QTest::addRow("the user's guide")
            << "README.txt" << QByteArray("guide\n") << true
            << "README.txt cannot be replaced: is the card kit's ReadMe.TXT";
        QTest::addRow("a ROM, not asked")
            << "Other.gb" << rom << false
            << "Other.gb is a Game Boy ROM (BYSTANDER), not a pack image; replace it with --force";
        QTest::addRow("a ROM, asked") << "Other.gb" << rom << true << "";
        QTest::addRow("a text, not asked")
            << "notes.gb" << QByteArray("my notes\n") << false
            << "notes.gb is not a Game Boy ROM or a pack image; replace it with --force";
        // A file that starts with the menu is a pack image, so it is replaced without --force.
        QTest::addRow("an earlier image") << "Old.gb" << games_->menu + rom << false << "";
    }
    void packKeepsGamesAndTheKit()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, content);
        QFETCH(bool, force);
        QFETCH(QString, err);
        // mine.gb is a copy of good1 in the work folder, remade in every row and packed as the
        // first game.
        const QByteArray mine = readFile(games_->path("good1.gb"));
        writeFile(work("mine.gb"), mine);
        // A symbolic link to mine.gb, so the refusal must see through to the file a game is read
        // from.
        QVERIFY(QFile::link(work("mine.gb"), work("link.gb")));
        // Rows with no content aim at mine.gb or link.gb as made above.
        if (!content.isEmpty())
            writeFile(work(target), content);
        // The target as it was, compared after a refusal.
        const QByteArray before = readFile(work(target));
        QStringList arguments{"pack", "-o", target, "mine.gb", "@good2.gbc"};
        // --force goes right after "pack".
        if (force)
            arguments.insert(1, "--force");
        const Result result = run(arguments);
        if (err.isEmpty()) {
            QCOMPARE(result.status, 0);
            // On success the target holds what good1 and good2 pack into, since mine.gb is good1's
            // bytes.
            QCOMPARE(readFile(work(target)), packed({"good1.gb", "good2.gbc"}));
        } else {
            QCOMPARE(result.status, 1);
            // Standard error is exactly this one line.
            QCOMPARE(result.err, "dorvel-cli: nothing written: " + err + "\n");
            QCOMPARE(readFile(work(target)), before);
        }
        // Whatever the target, the game mine.gb keeps its bytes.
        QCOMPARE(readFile(work("mine.gb")), mine);
    }

    // After "--" a game named like an option is a game.
    void packTakesANameThatLooksLikeAnOption()
    {
        // Without "--", "-v.gb" would be read as an option.
        QVERIFY(QFile::copy(games_->path("good1.gb"), work("-v.gb")));
        const Result result =
            run({"pack", "-o", "Out.gb", "--", "-v.gb", games_->path("good2.gbc")});
        QCOMPARE(result.status, 0);
        QCOMPARE(readFile(work("Out.gb")), packed({"good1.gb", "good2.gbc"}));
    }

#ifdef Q_OS_UNIX
    // Run from a folder without the card's files, dorvel-cli takes the template and the
    // transfer program from the card folder the window remembers, and says so.
    void theRememberedCardFolderServes()
    {
        // The current folder now has no template, so the one in the card folder must serve.
        QFile::remove(work("DORVEL.16M"));
        QTemporaryDir card;
        const QByteArray menu = games_->menu;
        // A mixed-case name in the card folder; it is found as DORVEL.16M is.
        writeFile(card.filePath("Dorvel.16m"), menu);
        // The installed transfer program logs each start to STUB_LOG.
        installTransferStandIn(card.filePath("GBT"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", work("config"));
        QDir().mkpath(work("config/vexo-dorvel"));
        // cardFolder in the window's settings file names the folder to fall back on.
        writeFile(work("config/vexo-dorvel/dorvel.ini"),
                  "[General]\ncardFolder=" + card.path().toUtf8() + "\n");

        const Result pack = run({"pack", "-o", "Out.gb", "@good1.gb", "@good2.gbc"}, environment);
        QCOMPARE(pack.status, 0);
        QVERIFY2(pack.err.contains("Dorvel.16m is not in the current folder: using the one of "
                                   "the card folder " +
                                   card.path()),
                 qPrintable(pack.err));
        // The image starts with the card folder's template.
        QCOMPARE(readFile(work("Out.gb")).left(menu.size()), menu);

        environment.insert("STUB_LOG", work("log"));
        environment.insert("XDG_STATE_HOME", work("state"));
        // Both steps, erase and load, run the card folder's program, each logging one "start"
        // line.
        const Result send = run({"send", "Out.gb"}, environment);
        QCOMPARE(send.status, 0);
        QVERIFY2(send.err.contains("GBT is not in the current folder: using the one of the "
                                   "card folder " +
                                   card.path()),
                 qPrintable(send.err));
        QCOMPARE(QString::fromUtf8(readFile(work("log"))).count("start\t"), 2);

        // The current folder's own comes first, and nothing is said.
        writeFile(work("DORVEL.16M"), menu);
        // With DORVEL.16M back in the current folder, it is used and no card folder is mentioned.
        const Result here = run({"pack", "-o", "Here.gb", "@good1.gb", "@good2.gbc"}, environment);
        QCOMPARE(here.status, 0);
        QVERIFY2(!here.err.contains("card folder"), qPrintable(here.err));
    }
#endif

    void packWithoutTemplate()
    {
        // No template here and none given, so the pack fails with 1 before writing anything.
        QFile::remove(work("DORVEL.16M"));
        const Result result = run({"pack", "-o", "Out.gb", "@good1.gb", "@good2.gbc"});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains("no menu template: Dorvel.16m is not in"),
                 qPrintable(result.err));
        QVERIFY(!QFile::exists(work("Out.gb")));

        const Result given =
            run({"pack", "--template", "@Other.16m", "-o", "Out.gb", "@good1.gb", "@good2.gbc"});
        QCOMPARE(given.status, 0);
        // With --template, the image is that template followed by the games. good2 falls at
        // 0x10000, a multiple of 64 KiB, so no gap appears.
        QCOMPARE(readFile(work("Out.gb")), readFile(games_->path("Other.16m")) +
                                               readFile(games_->path("good1.gb")) +
                                               readFile(games_->path("good2.gbc")));
    }

    void listAnImage_data()
    {
        // games are the pack arguments. rows are the expected table rows without their number
        // column. stop is the line telling where the walk ended.
        QTest::addColumn<QStringList>("games");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("stop");
        // The columns are offset, bank (the offset over 16 KiB: 0x10000 gives 4), length, saves
        // and title. good1 ends at 0x10000, where save2's 64 KiB is aligned, and the second good1
        // follows at 0x20000.
        QTest::addRow("three games") << QStringList{"@good1.gb", "@save2.gbc", "@good1.gb"}
                                     << QStringList{"0x008000     2  32768     none       GOOD ONE",
                                                    "0x010000     4  65536     64 KiB     SAVE TWO",
                                                    "0x020000     8  32768     none       GOOD ONE"}
                                     << "3 games; stopped at 0x028000: end of the image";
        // The walk sees broken.gb's header at 0x8000, so the game is listed, with its fault noted.
        QTest::addRow("a broken game is listed and marked")
            << QStringList{"--force", "@broken.gb", "@good1.gb"}
            << QStringList{"0x008000     2  32768     none       BROKEN  (header checksum wrong: "
                           "will not start)",
                           "0x010000     4  32768     none       GOOD ONE"}
            << "2 games; stopped at 0x018000: end of the image";
        // The card's menu looks at every 32 KiB step: a gap is passed over.
        QTest::addRow("a game behind a gap")
            << QStringList{"--force", "@good1.gb", "@notarom.gba", "@good2.gbc"}
            << QStringList{"0x008000     2  32768     none       GOOD ONE",
                           "0x020000     8  65536     none       GOOD TWO"}
            << "2 games; stopped at 0x030000: end of the image";
        // One after another, the game behind 40000 bytes stands at no step the menu looks at.
        QTest::addRow("a game off the menu's steps is not found")
            << QStringList{"--force",   "--layout",     "listed",
                           "@good1.gb", "@notarom.gba", "@good2.gbc"}
            << QStringList{"0x008000     2  32768     none       GOOD ONE"}
            << "1 game; stopped at 0x029C40: end of the image";
        // The listed layout puts good2 at 0x8000. The walk still lists it, with the reason the
        // card cannot start it, and good1 follows at 0x18000, bank 6.
        QTest::addRow("a game the card cannot start is marked")
            << QStringList{"--layout", "listed", "@good2.gbc", "@good1.gb"}
            << QStringList{"0x008000     2  65536     none       GOOD TWO  (the card cannot start "
                           "it here: a game of 64 KiB must start at a multiple of 64 KiB)",
                           "0x018000     6  32768     none       GOOD ONE"}
            << "2 games; stopped at 0x020000: end of the image";
        // short.gb declares 64 KiB, so it is placed at 0x10000, and only 40000 of its bytes
        // follow. The walk stops there and lists good1 alone.
        QTest::addRow("the walk stops at a game shorter than it declares")
            << QStringList{"@good1.gb", "@short.gb"}
            << QStringList{"0x008000     2  32768     none       GOOD ONE"}
            << "1 game; stopped at 0x010000: the game at 0x010000 declares 64 KiB but only 40000 "
               "bytes are left";
    }
    void listAnImage()
    {
        QFETCH(QStringList, games);
        QFETCH(QStringList, rows);
        QFETCH(QString, stop);
        // The tool packs the image itself. In the listed row good1 takes 0x8000, notarom 0x10000
        // to 0x19C40, and good2 0x19C40 to 0x29C40, off every 32 KiB step.
        QCOMPARE(run(QStringList{"pack", "-o", "Out.gb"} + games).status, 0);

        // The template is named, so the last line reports the menu area check against it.
        const Result result = run({"list", "Out.gb", "--template", "DORVEL.16M"});
        QCOMPARE(result.status, 0);
        // SkipEmptyParts drops the empty piece after the final line break.
        QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.takeFirst(),
                 QStringLiteral("  #  offset    bank  length    saves      title"));
        QCOMPARE(lines.takeLast(), QStringLiteral("menu area: equals the template DORVEL.16M"));
        QCOMPARE(lines.takeLast(), stop);
        // Each game's number names it as IMAGE#N.
        QStringList numbered;
        // Each row gets its number right-aligned in three columns plus two spaces, so game 1
        // begins "  1  0x008000".
        for (qsizetype i = 0; i < rows.size(); ++i)
            numbered.append(QStringLiteral("%1  ").arg(i + 1, 3) + rows[i]);
        QCOMPARE(lines, numbered);
    }

    // IMAGE#N is the N-th game of 'list IMAGE' wherever a game is named: inspect reads it,
    // extract writes it alone, pack takes it, and over the image it comes from too.
    void gamesInsideAnImage()
    {
        // Old.gb holds good1 at 0x8000, save2 at 0x10000 and half at 0x80000.
        QCOMPARE(run({"pack", "-o", "Old.gb", "@good1.gb", "@save2.gbc", "@half.gb"}).status, 0);
        const QString inspected = run({"inspect", "Old.gb#2"}).out;
        QVERIFY2(inspected.startsWith("Old.gb#2\n"), qPrintable(inspected));
        QVERIFY2(inspected.contains("SAVE TWO"), qPrintable(inspected));
        // The JSON list numbers games from 1, so the third has number 3.
        QCOMPARE(run({"list", "--json", "Old.gb"}).out.contains("\"number\": 3"), true);

        // Only game 2 is written, under its two-digit number and its title.
        const Result extracted = run({"extract", "Old.gb#2", "-d", "out"});
        QCOMPARE(extracted.status, 0);
        QCOMPARE(extracted.out, QDir::toNativeSeparators("out/02 SAVE TWO.gbc\n"));
        // The extracted bytes equal the original ROM file.
        QCOMPARE(readFile(work("out/02 SAVE TWO.gbc")), readFile(games_->path("save2.gbc")));

        // Game 2 taken out, one added: the image the ROM files make.
        const Result expected =
            run({"pack", "-o", "Expected.gb", "@good1.gb", "@half.gb", "@quarter.gb"});
        // The reference image, made from the ROM files themselves.
        QCOMPARE(expected.status, 0);
        // Games taken from Old.gb pack into the same bytes as their source files.
        const Result packed = run({"pack", "-o", "New.gb", "Old.gb#1", "Old.gb#3", "@quarter.gb"});
        QCOMPARE(packed.status, 0);
        QVERIFY(readFile(work("New.gb")) == readFile(work("Expected.gb")));
        // The target is the image the games are read from. The result still equals Expected.gb, so
        // writing Old.gb does not spoil reading games 1 and 3.
        const Result over = run({"pack", "-o", "Old.gb", "Old.gb#1", "Old.gb#3", "@quarter.gb"});
        QVERIFY2(over.status == 0, qPrintable(over.err));
        // Against the image it replaces, the summary counts the change: game 2 dropped and quarter
        // added. After its first ", ", the line equals the fresh pack's.
        QCOMPARE(over.out, "Old.gb: 3 games (1 taken out, 1 added), " +
                               expected.out.section(QStringLiteral(", "), 1));
        QVERIFY(readFile(work("Old.gb")) == readFile(work("Expected.gb")));
    }

    // A name that is no game of an image: out of range is a usage error naming the count, and
    // a file of that very name is that file.
    void gameNumbersOfAnImage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        // Every row first packs Old.gb with two games.
        const QString none = "dorvel-cli: Old.gb holds 2 games: there is no game ";
        QTest::addRow("inspect, past the last")
            << QStringList{"inspect", "Old.gb#3"} << 2 << none + "3\n";
        // Numbers count from 1, so 0 is out of range too.
        QTest::addRow("pack, game 0")
            << QStringList{"pack", "-o", "New.gb", "Old.gb#0", "@good1.gb"} << 2 << none + "0\n";
        QTest::addRow("extract, past the last")
            << QStringList{"extract", "Old.gb#9", "-d", "out"} << 2 << none + "9\n";
        // x.gb is also an image of two games. Because a file named "x.gb#1" exists and holds
        // good2, it is inspected as that file and shows GOOD TWO.
        QTest::addRow("a file of that name wins") << QStringList{"inspect", "x.gb#1"} << 0 << "";
    }
    void gameNumbersOfAnImage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, err);
        QCOMPARE(run({"pack", "-o", "Old.gb", "@good1.gb", "@save2.gbc"}).status, 0);
        QCOMPARE(run({"pack", "-o", "x.gb", "@half.gb", "@quarter.gb"}).status, 0);
        writeFile(work("x.gb#1"), readFile(games_->path("good2.gbc")));
        // run() resolves the names once more, which changes nothing, since none starts with '@'
        // any longer.
        const Result result = run(resolved(arguments));
        QCOMPARE(result.status, status);
        if (status == 2)
            QCOMPARE(result.err.split(u'\n').first() + u'\n', err);
        else
            QVERIFY2(result.out.contains("GOOD TWO"), qPrintable(result.out));
        // No row may create New.gb, the pack row included.
        QVERIFY(!QFile::exists(work("New.gb")));
    }

    // A damaged image lists the games before the damage and says where the walk stopped, and
    // those games can be named.
    void damagedImageListsWhatItCan()
    {
        QCOMPARE(run({"pack", "-o", "Old.gb", "@good1.gb", "@save2.gbc"}).status, 0);
        QByteArray image = readFile(work("Old.gb"));
        // Dropping the last 100 bytes shortens save2, whose 64 KiB begins at 0x10000: 65536 − 100
        // = 65436 bytes remain.
        image.chop(100);
        writeFile(work("Old.gb"), image);
        const Result listed = run({"list", "Old.gb"});
        QCOMPARE(listed.status, 0);
        QVERIFY2(listed.out.contains("  1  0x008000     2  32768     none       GOOD ONE\n"
                                     "1 game; stopped at 0x010000: the game at 0x010000 declares "
                                     "64 KiB but only 65436 bytes are left\n"),
                 qPrintable(listed.out));
        // The game before the damage can be named. The damaged one is out of range, which is a
        // usage error.
        QCOMPARE(run({"inspect", "Old.gb#1"}).status, 0);
        QCOMPARE(run({"inspect", "Old.gb#2"}).status, 2);
    }

    // Notes go to standard error and stop nothing; --quiet silences them, and them only.
    void packNotes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("err"); // after "dorvel-cli: "
        // The "@" names resolve to absolute paths, and notes quote each name as given.
        const QString save1 = games_->path("save1.gb"), save2 = games_->path("save2.gbc");
        const QString shared = "note: 2 games keep saves; on a card whose save memory all "
                               "games share, saving in one can overwrite another's: ";
        // Both keep battery saves, so the shared-save note names them both. save2 also wants
        // colour and has a clock, which gives two more notes, in this order.
        QTest::addRow("two games keep saves")
            << QStringList{"@save1.gb", "@save2.gbc"} << 0
            << QStringList{shared + save1 + ", " + save2,
                           "note: runs without colour behind the monochrome menu: " + save2,
                           "note: its clock will not run (the card has no clock): " + save2};
        QTest::addRow("quiet") << QStringList{"--quiet", "@save1.gb", "@save2.gbc"} << 0
                               << QStringList{};
        // Only save1 keeps a save, so there is no shared-save note, and neither game has other
        // notes.
        QTest::addRow("a game with no notes")
            << QStringList{"@good1.gb", "@save1.gb"} << 0 << QStringList{};
        // --quiet hides notes, but the reason a game was forced through is still told.
        QTest::addRow("quiet keeps what was forced")
            << QStringList{"--quiet", "--force", "@broken.gb", "@save2.gbc"} << 0
            << QStringList{games_->path("broken.gb") + ": will not start"};
        // When the pack is refused, only the refusal lines appear and no notes.
        QTest::addRow("a refusal tells no notes")
            << QStringList{"@broken.gb", "@save2.gbc"} << 1
            << QStringList{games_->path("broken.gb") + ": will not start",
                           "nothing written: pack these anyway with --force"};
    }
    void packNotes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QStringList, err);
        const Result result = run(QStringList{"pack", "-o", "Out.gb"} + arguments);
        QCOMPARE(result.status, status);
        QStringList expected;
        for (const QString& line : err)
            expected.append("dorvel-cli: " + line);
        // Empty lines are dropped. The rest must match in number and order.
        QCOMPARE(result.err.split(u'\n', Qt::SkipEmptyParts), expected);
        // Out.gb exists only after a success, since the work folder starts without it.
        QCOMPARE(QFile::exists(work("Out.gb")), status == 0);
    }

    // The layout a pack would have and the room it leaves, with nothing written.
    void packDryRun_data()
    {
        // The dry-run table has no number column. Its last lines give the image size and the room
        // left, or how far it is over.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");
        // half.gb at 0x80000 ends at 1 MiB, 8 Mbit, leaving 8 of 16 Mbit, 1024 KiB.
        QTest::addRow("16 Mbit card")
            << QStringList{"--dry-run", "@good1.gb", "@save2.gbc", "@half.gb"}
            << "offset    bank  length    saves      title\n"
               "0x008000     2  32768     none       GOOD ONE\n"
               "0x010000     4  65536     64 KiB     SAVE TWO\n"
               "0x080000    32  524288    none       HALF\n"
               "3 games, 8 Mbit; nothing written (a dry run)\n"
               "Room left on the 16 Mbit card: 8 Mbit (1024 KiB)\n";
        // Given save2 then good1, the card's placement puts good1 at 0x8000 and save2 at 0x10000.
        // The image ends at 0x20000, 1 Mbit, leaving 15 Mbit, 1920 KiB.
        QTest::addRow("the menu lists them in another order")
            << QStringList{"--dry-run", "@save2.gbc", "@good1.gb"}
            << "offset    bank  length    saves      title\n"
               "0x008000     2  32768     none       GOOD ONE\n"
               "0x010000     4  65536     64 KiB     SAVE TWO\n"
               "The card's menu lists the games in this order, not in the order given: each must "
               "start at a multiple of its own size.\n"
               "2 games, 1 Mbit; nothing written (a dry run)\n"
               "Room left on the 16 Mbit card: 15 Mbit (1920 KiB)\n";
        QTest::addRow("one after another on request")
            << QStringList{"--dry-run", "--layout", "listed", "@save2.gbc", "@good1.gb"}
            << "offset    bank  length    saves      title\n"
               "0x008000     2  65536     64 KiB     SAVE TWO\n"
               "0x018000     6  32768     none       GOOD ONE\n"
               "2 games, 1 Mbit; nothing written (a dry run)\n"
               "Room left on the 16 Mbit card: 15 Mbit (1920 KiB)\n";
        // A named target is not written in a dry run. The image is over by 24 − 16 = 8 Mbit.
        QTest::addRow("over the card, size check off, a target named")
            << QStringList{"--dry-run", "--no-size-check", "-o", "Out.gb", "@mega1.gb", "@mega2.gb"}
            << "offset    bank  length    saves      title\n"
               "0x100000    64  1048576   none       MEGA ONE\n"
               "0x200000   128  1048576   none       MEGA TWO\n"
               "2 games, 24 Mbit; nothing written (a dry run)\n"
               "Too big for the 16 Mbit card, by 8 Mbit (1024 KiB)\n";
        // notarom follows good1 at 0x10000 and ends at 0x10000 + 40000 = 105536 bytes. 105536 /
        // 131072 is 0.80517578125 Mbit, which leaves 3.19482421875 Mbit, and times 128 that is
        // 408.9375 KiB.
        QTest::addRow("a game with no header, forced")
            << QStringList{"--dry-run", "--force", "--card", "4", "@good1.gb", "@notarom.gba"}
            << "offset    bank  length    saves      title\n"
               "0x008000     2  32768     none       GOOD ONE\n"
               "0x010000     4  40000     -          (no header)\n"
               "2 games, 0.80517578125 Mbit; nothing written (a dry run)\n"
               "Room left on the 4 Mbit card: 3.19482421875 Mbit (408.9375 KiB)\n";
    }
    void packDryRun()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        // --quiet keeps notes off standard error; only standard output is compared.
        const Result result = run(QStringList{"pack", "--quiet"} + arguments);
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, out);
        // A dry run leaves only the template in the folder.
        QCOMPARE(QDir(work_->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"DORVEL.16M"}));
    }

    void listJson()
    {
        // The image is the menu, good1 at 0x8000, save2 at 0x10000, and short.gb at 0x20000 with
        // 40000 of its declared 64 KiB.
        QCOMPARE(run({"pack", "-o", "Out.gb", "@good1.gb", "@save2.gbc", "@short.gb"}).status, 0);
        const Result result = run({"list", "--json", "Out.gb", "--template", "DORVEL.16M"});
        QCOMPARE(result.status, 0);
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(object["image"].toString(), QStringLiteral("Out.gb"));
        // length is the file's full length, 32768 + 32768 + 65536 + 40000 = 171072 bytes, not
        // where the walk stopped.
        QCOMPARE(object["length"].toInteger(), 32768 + 32768 + 65536 + 40000);
        QCOMPARE(object["stoppedAt"].toInteger(), 0x20000);
        QCOMPARE(object["stopReason"].toString(),
                 QStringLiteral("the game at 0x020000 declares 64 KiB but only 40000 bytes are "
                                "left"));
        QCOMPARE(object["menuArea"].toObject(),
                 QJsonObject({{"template", "DORVEL.16M"}, {"equals", true}}));
        // Two games, since short.gb is not listed.
        const QJsonArray games = object["games"].toArray();
        QCOMPARE(games.size(), 2);
        const QJsonObject second = games[1].toObject();
        QCOMPARE(second["offset"].toInteger(), 0x10000);
        // Bank 4 is 0x10000 over 16 KiB.
        QCOMPARE(second["bank"].toInteger(), 4);
        QCOMPARE(second["length"].toInteger(), 65536);
        QCOMPARE(second["title"].toString(), QStringLiteral("SAVE TWO"));
        QCOMPARE(second["colourMode"].toString(), QStringLiteral("Game Boy Color enhanced"));
        QCOMPARE(second["saves"].toObject()["bytes"].toInteger(), 65536);
        QCOMPARE(second["clock"], QJsonValue(true));
        QCOMPARE(second["headerChecksumOk"], QJsonValue(true));
        QCOMPARE(games[0].toObject()["saves"].toObject()["kind"].toString(),
                 QStringLiteral("none"));
        QCOMPARE(second["startsOnCard"], QJsonValue(true));

        // One after another, the 64 KiB game first stands where the card cannot start it.
        QCOMPARE(
            run({"pack", "--layout", "listed", "-o", "Old.gb", "@save2.gbc", "@good1.gb"}).status,
            0);
        // Without --template, the current folder's template is used.
        const QJsonArray old =
            QJsonDocument::fromJson(run({"list", "--json", "Old.gb"}).out.toUtf8())
                .object()["games"]
                .toArray();
        QCOMPARE(old.size(), 2);
        // save2 at 0x8000 cannot be started. good1 at 0x18000 can, being 32 KiB at a multiple of
        // 32 KiB.
        QCOMPARE(old[0].toObject()["startsOnCard"], QJsonValue(false));
        QCOMPARE(old[1].toObject()["startsOnCard"], QJsonValue(true));
    }

    // Each game back out under its position and title, through the checked writer.
    void extract()
    {
        // The same image as in listJson: two whole games and a short one.
        QCOMPARE(run({"pack", "-o", "Out.gb", "@good1.gb", "@save2.gbc", "@short.gb"}).status, 0);
        const Result result = run({"extract", "Out.gb", "-d", "roms/new"});
        QCOMPARE(result.status, 0);
        // Each path as the system writes it.
        QCOMPARE(result.out, QDir::toNativeSeparators("roms/new/01 GOOD ONE.gb\n"
                                                      "roms/new/02 SAVE TWO.gbc\n"));
        // The stop is a note on standard error, and the status is still 0.
        QCOMPARE(result.err, QStringLiteral("dorvel-cli: note: stopped at 0x020000: the game at "
                                            "0x020000 declares 64 KiB but only 40000 bytes are "
                                            "left; nothing past it was written\n"));
        QCOMPARE(QDir(work("roms/new")).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"01 GOOD ONE.gb", "02 SAVE TWO.gbc"}));
        QCOMPARE(readFile(work("roms/new/01 GOOD ONE.gb")), readFile(games_->path("good1.gb")));
        QCOMPARE(readFile(work("roms/new/02 SAVE TWO.gbc")), readFile(games_->path("save2.gbc")));

        // A file already at the first name is not replaced, so the run ends with 1 and the file
        // keeps "mine".
        writeFile(work("roms/new/01 GOOD ONE.gb"), "mine");
        const Result again = run({"extract", "Out.gb", "-d", "roms/new"});
        QCOMPARE(again.status, 1);
        QVERIFY2(again.err.contains("dorvel-cli: not written: " +
                                    QDir::toNativeSeparators("roms/new/01 GOOD ONE.gb") + ": " +
                                    fileExists() + " (replace it with --force)\n"),
                 qPrintable(again.err));
        QCOMPARE(readFile(work("roms/new/01 GOOD ONE.gb")), QByteArray("mine"));

        // With --force the file is written again, and no temporary is left in the folder.
        QCOMPARE(run({"extract", "--force", "Out.gb", "-d", "roms/new"}).status, 0);
        QCOMPARE(readFile(work("roms/new/01 GOOD ONE.gb")), readFile(games_->path("good1.gb")));
        QCOMPARE(QDir(work("roms/new")).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"01 GOOD ONE.gb", "02 SAVE TWO.gbc"}));
    }

    void extractRefusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        // Each row gives the arguments after "extract".
        QTest::addRow("a missing image") << QStringList{"gone.gb"} << 1 << "cannot read gone.gb";
        QTest::addRow("no game in it") << QStringList{"@notarom.gba"} << 1
                                       << "no game found in " + games_->path("notarom.gba");
        QTest::addRow("no image") << QStringList{} << 2 << "no image given";
    }
    void extractRefusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, err);
        const Result result = run(QStringList{"extract"} + arguments);
        QCOMPARE(result.status, status);
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
        // AllEntries includes folders, so every refusal leaves only the template, without even an
        // output folder.
        QCOMPARE(QDir(work_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"DORVEL.16M"}));
    }

    void listRefusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // GB-IMG.GB starts with the menu, not with Other.16m, so the menu area differs. That is a
        // failure with status 1.
        QTest::addRow("another template") << QStringList{"@GB-IMG.GB", "--template", "@Other.16m"}
                                          << 1 << "menu area: differs from the template";
        QTest::addRow("a missing image") << QStringList{"gone.gb"} << 1 << "cannot read gone.gb";
        QTest::addRow("a missing template")
            << QStringList{"@GB-IMG.GB", "--template", "none.16m"} << 1
            << "cannot read the menu template none.16m: " + noSuchFile();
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
        // The expected text may be on either stream.
        QVERIFY2((result.out + result.err).contains(text), qPrintable(result.out + result.err));
    }

    // As for extract: a file the walk finds no game in is refused, with no table, saying why.
    void listFindsNoGame_data()
    {
        // image is as given to list; reason is the walk's stop text.
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("reason");
        // The walk looks for the first game right after the 32 KiB menu, at 0x8000.
        QTest::addRow("not a pack image") << "@notarom.gba"
                                          << "stopped at 0x008000: no Game Boy header at 0x008000";
        QTest::addRow("shorter than the menu area")
            << "@empty.gb"
            << "stopped at 0x008000: the image ends inside the menu area";
        // The bare template: its menu area matches and nothing follows.
        QTest::addRow("a menu area and nothing behind it")
            << "DORVEL.16M"
            << "stopped at 0x008000: end of the image";
    }
    void listFindsNoGame()
    {
        QFETCH(QString, image);
        QFETCH(QString, reason);
        const Result result = run({"list", image});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.out, QString());
        // The message quotes the image's path, resolved as run() resolves it.
        QCOMPARE(result.err, "dorvel-cli: no game found in " + resolved({image}).first() + ": " +
                                 reason + "\n");
    }

    // Under --json a failure is one object on standard output as well as its line on standard
    // error, so that a script reading the output always finds JSON.
    void jsonFailures_data()
    {
        // file is the file a failure concerns, or null for usage errors that concern none.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QJsonValue>("file");
        const QString notARom = games_->path("notarom.gba");
        QTest::addRow("list, a missing image")
            << QStringList{"list", "--json", "nosuch.gb"} << 1
            << "cannot read nosuch.gb: " + noSuchFile() << QJsonValue("nosuch.gb");
        QTest::addRow("list, no game in the file")
            << QStringList{"list", "--json", "@notarom.gba"} << 1
            << "no game found in " + notARom +
                   ": stopped at 0x008000: no Game Boy header at 0x008000"
            << QJsonValue(notARom);
        QTest::addRow("list, a missing template")
            << QStringList{"list", "--json", "@GB-IMG.GB", "--template", "none.16m"} << 1
            << "cannot read the menu template none.16m: " + noSuchFile() << QJsonValue("none.16m");
        QTest::addRow("list, no image")
            << QStringList{"list", "--json"} << 2 << "no image given" << QJsonValue();
        // The parser's own message for an option missing its value.
        QTest::addRow("list, an option without its value")
            << QStringList{"list", "--json", "@GB-IMG.GB", "--template"} << 2
            << "Missing value after '--template'." << QJsonValue();
        QTest::addRow("inspect, a missing template")
            << QStringList{"inspect", "--json", "--template", "none.16m", "@good1.gb"} << 1
            << "cannot read the menu template none.16m: " + noSuchFile() << QJsonValue("none.16m");
        QTest::addRow("inspect, no file")
            << QStringList{"inspect", "--json"} << 2 << "no file given" << QJsonValue();
        QTest::addRow("inspect, a DAT from standard input")
            << QStringList{"inspect", "--json", "--dat", "-", "@good1.gb"} << 2
            << "DAT files are read from files (a file named '-' is ./-)" << QJsonValue();
        QTest::addRow("dats, a file given")
            << QStringList{"dats", "--json", "Dumps.dat"} << 2
            << "dats takes no file: give it with --dat" << QJsonValue();
        // --json given after an unknown option still makes the failure come out as JSON.
        QTest::addRow("dats, --json after an unknown option")
            << QStringList{"dats", "--bogus", "--json"} << 2 << "Unknown option 'bogus'."
            << QJsonValue();
    }
    void jsonFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(QJsonValue, file);
        const Result result = run(arguments);
        QCOMPARE(result.status, status);
        QJsonParseError parsing;
        const QJsonDocument document = QJsonDocument::fromJson(result.outBytes, &parsing);
        QCOMPARE(parsing.error, QJsonParseError::NoError);
        // The object has exactly these two keys. A default QJsonValue compares equal to a JSON
        // null.
        QCOMPARE(document.object(), QJsonObject({{"error", error}, {"file", file}}));
        // The first line of standard error carries the same text.
        QCOMPARE(result.err.section(u'\n', 0, 0), "dorvel-cli: " + error);
    }

#ifdef Q_OS_LINUX
    // Results that cannot be written are never a success: the disk behind /dev/full is full.
    void resultsToAFullDisk_data()
    {
        // Standard output goes to /dev/full, where every write fails with no space left on the
        // device.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addRow("inspect") << QStringList{"inspect", "@good1.gb"} << 1;
        QTest::addRow("inspect --json") << QStringList{"inspect", "--json", "@good1.gb"} << 1;
        QTest::addRow("inspect of a file that will not start keeps its status")
            << QStringList{"inspect", "@broken.gb"} << 1;
        QTest::addRow("list") << QStringList{"list", "@GB-IMG.GB"} << 1;
        QTest::addRow("pack, whose image is written")
            << QStringList{"pack", "-o", "Out.gb", "@good1.gb", "@good2.gbc"} << 1;
        // Even --version must notice that its output failed.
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
        // The image goes to its own file, not standard output, so it is written in full.
        if (arguments.first() == "pack")
            QCOMPARE(readFile(work("Out.gb")), packed({"good1.gb", "good2.gbc"}));
        // Nothing written, nothing lost: the usage error's words go to standard error.
        const QString lost =
            "dorvel-cli: cannot write the results to standard output: No space left on device\n";
        // Every run with a status other than 2 ends standard error with this line. A usage error
        // writes nothing to standard output, so it has no such line.
        QCOMPARE(result.err.endsWith(lost), status != 2);
    }
#endif

    // "-" is standard input where a file is read; where a file is needed by its name, or an
    // image would go to standard output, it is refused as a usage error.
    void standardStreams_data()
    {
        // input names a fixture fed as standard input. When it is empty, the pipe stays, and run()
        // closes it at once.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // The name printed for standard input is "-".
        QTest::addRow("inspect -") << QStringList{"inspect", "-"} << "@good1.gb" << 0
                                   << "-\n  logo             ok\n  title            GOOD ONE\n";
        QTest::addRow("inspect --json -, with a file")
            << QStringList{"inspect", "--json", "@good2.gbc", "-"} << "@broken.gb" << 1
            << "\"file\": \"-\"";
        QTest::addRow("list -") << QStringList{"list", "-"} << "@GB-IMG.GB" << 0
                                << "0x008000     2  32768     none       GOOD ONE\n";
        // The file named - in the work folder holds good1, and "./-" reads that file.
        QTest::addRow("a file named -, reached as ./-")
            << QStringList{"inspect", "./-"} << "" << 0 << "./-\n  logo             ok\n";
        // Naming standard input twice is refused as a usage error.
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
        QTest::addRow("inspect --dat -") << QStringList{"inspect", "--dat", "-", "@good1.gb"} << ""
                                         << 2 << "dorvel-cli: DAT files are read from files";
        QTest::addRow("list --template -")
            << QStringList{"list", "@GB-IMG.GB", "--template", "-"} << "" << 2
            << "dorvel-cli: the menu template is read from a file";
        // Standard input holds GB-IMG.GB, whose second game is good2; extract prints each path it
        // writes.
        QTest::addRow("extract -") << QStringList{"extract", "-d", "games", "-"} << "@GB-IMG.GB"
                                   << 0 << QDir::toNativeSeparators("games/02 GOOD TWO.gbc\n");
        QTest::addRow("extract -d -") << QStringList{"extract", "-d", "-", "@GB-IMG.GB"} << "" << 2
                                      << "dorvel-cli: the games are written as files into a folder";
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
        // A real file named -, checked unchanged at the end, so that no command reads "-" as this
        // file or writes over it.
        writeFile(work("-"), readFile(games_->path("good1.gb")));
        const Result result = run(arguments, QProcessEnvironment::systemEnvironment(), input);
        QCOMPARE(result.status, status);
        // Usage errors are read from standard error, other results from standard output.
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
        QTest::addColumn<QString>("err"); // lines that standard error holds, in any order
        // An image name with a space, which must reach the transfer program as one argument.
        const QStringList image = {"images/Pack One.gb"};
        // A lower-case "gbt" in the current folder is found too.
        QTest::addRow("both runs end with 0") << "gbt" << image << 0 << 0 << 0 << 2 << "";
        // A failed run ends the send with 1 and tells its own status: the program's 2 is no
        // usage error of ours.
        QTest::addRow("the erase fails, the load still runs")
            << "GBT" << image << 3 << 0 << 1 << 2 << "step 1 (GBT -e) failed with exit status 3";
        QTest::addRow("the load fails with 2")
            << "GBT" << image << 0 << 2 << 1 << 2
            << "step 2 (GBT -l Pack One.gb) failed with exit status 2";
        QTest::addRow("both fail, each is told")
            << "GBT" << image << 5 << 6 << 1 << 2
            << "step 1 (GBT -e) failed with exit status 5\n"
               "step 2 (GBT -l Pack One.gb) failed with exit status 6";
        QTest::addRow("the erase is killed, the load still runs")
            << "GBT" << image << -1 << 0 << 1 << 2 << "step 1 (GBT -e) failed: it crashed";
        // --program names the program by path, so its file name, transfer, appears in the step
        // messages.
        QTest::addRow("a program given by path")
            << "tools/transfer" << QStringList{"--program", "tools/transfer", image[0]} << 0 << 0
            << 0 << 2 << "";
        // With no program anywhere the send fails with 1, and nothing starts.
        QTest::addRow("no transfer program")
            << "" << image << 0 << 0 << 1 << 0 << "the transfer program GBT is not in";
        QTest::addRow("a missing image") << "GBT" << QStringList{"images/gone.gb"} << 0 << 0 << 1
                                         << 0 << "no image images/gone.gb";
        // The given path does not exist, so neither step logs a start.
        QTest::addRow("a program that cannot start")
            << "tools/transfer" << QStringList{"--program", "tools/none", image[0]} << 0 << 0 << 1
            << 0 << "step 1 (none -e) could not be started";
        QTest::addRow("no image") << "GBT" << QStringList{} << 0 << 0 << 2 << 0 << "no image given";
        // Card sizes are checked for send too.
        QTest::addRow("a card of another size") << "GBT" << QStringList{"--card", "8", image[0]}
                                                << 0 << 0 << 2 << 0 << "--card is 4 or 16, not '8'";
        // send reads the template and fails before any step when it cannot.
        QTest::addRow("a menu template that cannot be read")
            << "GBT" << QStringList{"--template", "none.16m", image[0]} << 0 << 0 << 1 << 0
            << "cannot read the menu template none.16m: " + noSuchFile();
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
        // images/ and tools/ are made in every row.
        QDir(work_->path()).mkpath("images");
        QDir(work_->path()).mkpath("tools");
        // The image to send: good1 and good2 packed.
        writeFile(work("images/Pack One.gb"), packed({"good1.gb", "good2.gbc"}));
        if (!program.isEmpty()) {
            // Told by the file's own name, which has an ending on some systems.
            const QString installed = installTransferStandIn(work(program));
            err.replace("(GBT ", "(" + QFileInfo(installed).fileName() + " ");
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("STUB_LOG", work("log"));
        // A negative eraseStatus is passed as the word crash.
        environment.insert("STUB_EXIT_E",
                           eraseStatus < 0 ? QString("crash") : QString::number(eraseStatus));
        environment.insert("STUB_EXIT_L", QString::number(loadStatus));
        environment.insert("XDG_STATE_HOME", work("state"));

        // XDG_STATE_HOME points at work/state, where sendLog() looks on systems other than
        // Windows.
        const Result result = run(QStringList{"send"} + arguments, environment);
        QCOMPARE(result.status, status);
        // Each expected line must appear somewhere; their order is not checked.
        for (const QString& line : err.split(u'\n'))
            QVERIFY2(result.err.contains(line), qPrintable(result.err));
        // STUB_LOG collects one "start" line per run of the program. Other lines are ignored.
        const QStringList logged = QString::fromUtf8(readFile(work("log")))
                                       .split(u'\n', Qt::SkipEmptyParts)
                                       .filter(QRegularExpression("^start\t"));
        // runs counts the steps that were started.
        QCOMPARE(logged.size(), runs);
        if (runs == 2) {
            // In the image's folder, with its bare name as one argument.
            const QString folder = QFileInfo(work("images")).canonicalFilePath();
            // The fields are separated by tabs: the word start, the working folder, then each
            // argument. The erase gets -e, and the load gets -l with the bare image name.
            QCOMPARE(logged, QStringList({"start\t" + folder + "\t-e",
                                          "start\t" + folder + "\t-l\tPack One.gb"}));
            // The transfer program's bytes, passed on unchanged.
            QCOMPARE(result.outBytes, QByteArray("erase begins\nload begins\n"));
            // Each step told as it starts and ends, with the time since the send began.
            const QString step1 = "dorvel-cli: \\d+\\.\\d s: step 1 \\(\\S+ -e\\)";
            const QString step2 = "dorvel-cli: \\d+\\.\\d s: step 2 \\(\\S+ -l Pack One.gb\\)";
            // The four messages come in order: erase starts, erase ends or fails, load starts,
            // load ends or fails.
            QVERIFY2(QRegularExpression("^" + step1 + " erasing the card\n" + step1 +
                                        " (ended|failed)[^\n]*\n" + step2 +
                                        " loading Pack One.gb\n" + step2 + " (ended|failed)")
                         .match(result.err)
                         .hasMatch(),
                     qPrintable(result.err));
            // The log records the send with the image's full native path.
            const QString log = QString::fromUtf8(readFile(sendLog()));
            QVERIFY2(log.contains(" sent from dorvel-cli\nimage     " +
                                  QDir::toNativeSeparators(folder + "/Pack One.gb") + "\n"),
                     qPrintable(log));
        }
    }

#ifdef Q_OS_UNIX
    // A size limit (ulimit -f) smaller than the image: a refused pack, not a killed process.
    void packUnderAFileSizeLimit()
    {
        // The earlier file that a refused pack must leave unchanged.
        const QByteArray earlier = patterned(50000, 'E');
        writeFile(work("Out.gb"), earlier);
        QProcess process;
        process.setWorkingDirectory(work_->path());
        // The modifier runs in the child before dorvel-cli is executed, so only the child has the
        // limit.
        process.setChildProcessModifier([] {
            // A 64 KiB limit, while the image would be 32768 + 32768 + 65536 = 131072 bytes.
            const rlimit limit = {65536, 65536};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        process.start(DORVEL_CLI, resolved({"pack", "-o", "Out.gb", "@good1.gb", "@good2.gbc"}));
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        // Read directly, because run() is not used here.
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("nothing written: ")), qPrintable(err));
        QCOMPARE(readFile(work("Out.gb")), earlier);
        // No temporary is left behind in the folder.
        QCOMPARE(QDir(work_->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"DORVEL.16M", "Out.gb"}));
    }

    // Runs dorvel-cli through the shell, for what QProcess cannot give it: names that are not
    // UTF-8, made with printf in `script`, where "$0" is the program.
    Result runShell(const QString& script, QByteArray* out = nullptr, QByteArray* err = nullptr)
    {
        QProcess process;
        process.setWorkingDirectory(work_->path());
        // Only STUB_LOG is added to the system environment here.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("STUB_LOG", work("log"));
        process.setProcessEnvironment(environment);
        // sh -c takes the argument after the script as $0, so the script runs the program as "$0",
        // with names built by printf.
        process.start("/bin/sh", {"-c", script, DORVEL_CLI});
        Result result;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        // The Result keeps only the status. The streams go, as raw bytes, to the buffers the
        // caller passes.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        if (out)
            *out = process.readAllStandardOutput();
        if (err)
            *err = process.readAllStandardError();
        return result;
    }

    // A game and an image whose names are not UTF-8 are read and written under exactly those
    // names; the transfer program, which takes names as text, is not handed one.
    void namesThatAreNotUtf8()
    {
        // The name is raw bytes: 0xE9, t, 0xE9, then ".gb". It is made with open so that no text
        // conversion takes place, and O_EXCL also fails on an existing file.
        const QByteArray game = QFile::encodeName(work_->path()) + "/\xe9t\xe9.gb";
        const int fd = ::open(game.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            QSKIP("the temporary folder's file system refuses names that are not UTF-8");
        const QByteArray rom = readFile(games_->path("good1.gb"));
        // The whole ROM in one write.
        QCOMPARE(::write(fd, rom.constData(), size_t(rom.size())), ssize_t(rom.size()));
        ::close(fd);
        // good2 is copied in so that the script can name it relative to the folder.
        QVERIFY(QFile::copy(games_->path("good2.gbc"), work("good2.gbc")));
        const QString e = "$(printf '\\351')"; // the byte 0xE9, é in Latin-1

        QByteArray out;
        QByteArray err;
        // %1 is the printf substitution, so the shell builds "\xe9out.gb" and "\xe9t\xe9.gb" byte
        // by byte.
        Result result = runShell(
            QString("\"$0\" pack -o \"%1out.gb\" \"%1t%1.gb\" good2.gbc").arg(e), &out, &err);
        QCOMPARE(result.status, 0);
        // The summary prints the raw name. 1 Mbit is 128 KiB: the menu, good1 and good2.
        QCOMPARE(out, QByteArray("\xe9out.gb: 2 games, 1 Mbit\n"));
        QFile image;
        // Opened with open, because the raw name has no QString form. QFile then reads through the
        // descriptor and closes it.
        const int written =
            ::open((QFile::encodeName(work_->path()) + "/\xe9out.gb").constData(), O_RDONLY);
        // On failure, the program's error output is shown.
        QVERIFY2(written >= 0, err.constData());
        QVERIFY(image.open(written, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(image.readAll(), packed({"good1.gb", "good2.gbc"}));

        result = runShell(QString("\"$0\" inspect \"%1t%1.gb\"").arg(e), &out);
        QCOMPARE(result.status, 0);
        QVERIFY2(out.startsWith("\xe9t\xe9.gb\n  logo             ok\n"), out.constData());
        result = runShell(QString("\"$0\" list \"%1out.gb\"").arg(e), &out);
        QCOMPARE(result.status, 0);
        QVERIFY2(out.contains("2 games;"), out.constData());

        installTransferStandIn(work("GBT"));
        // The send is refused before the program starts, so the program writes no log.
        result = runShell(QString("\"$0\" send \"%1out.gb\"").arg(e), nullptr, &err);
        QCOMPARE(result.status, 1);
        // The message carries the full canonical path in its raw bytes.
        QCOMPARE(err, "dorvel-cli: The transfer program takes the image's name and folder as "
                      "UTF-8 text, and " +
                          QFile::encodeName(QFileInfo(work_->path()).canonicalFilePath()) +
                          "/\xe9out.gb is not; rename it to send it.\n");
        QVERIFY(!QFileInfo::exists(work("log")));
    }

    void sendOfAProgramWithoutTheRightToRun()
    {
        QDir(work_->path()).mkpath("images");
        writeFile(work("images/x.gb"), packed({"good1.gb", "good2.gbc"}));
        // A script that would end with 0 if it could run.
        writeFile(work("GBT"), "#!/bin/sh\nexit 0\n");
        // Read and write for the owner only, with no right to execute, so the start fails.
        QFile::setPermissions(work("GBT"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Run from the work folder, where GBT lies.
        const Result result = run({"send", "images/x.gb"});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains("step 1 (GBT -e) could not be started"),
                 qPrintable(result.err));
    }

    // Something that is not a file at the send log's path, or its predecessor's, is refused
    // without waiting on it, said once, and the send goes on.
    void aSendLogThatIsNoFileHoldsNothingUp_data()
    {
        // name says which log file is replaced. fifo picks a named pipe; otherwise it is a folder.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fifo"); // else a folder
        QTest::addColumn<QString>("why");
        QTest::addRow("a named pipe as the log")
            << "send.log" << true << "it is not a regular file";
        // The older log, send.log.1, which the tool opens as well.
        QTest::addRow("a named pipe as the log before it")
            << "send.log.1" << true << "it is not a regular file";
        QTest::addRow("a folder as the log") << "send.log" << false << "it is a folder";
    }
    void aSendLogThatIsNoFileHoldsNothingUp()
    {
        QFETCH(QString, name);
        QFETCH(bool, fifo);
        QFETCH(QString, why);
        QDir(work_->path()).mkpath("images");
        writeFile(work("images/x.gb"), packed({"good1.gb", "good2.gbc"}));
        installTransferStandIn(work("GBT"));
        QDir(work_->path()).mkpath("state/vexo-dorvel");
        // The non-file sits in the log folder the tool uses under XDG_STATE_HOME.
        const QString path = work("state/vexo-dorvel/" + name);
        // Opening a named pipe for writing would wait for a reader, which the send must not do.
        if (fifo)
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkpath(path));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("STUB_LOG", work("log"));
        environment.insert("XDG_STATE_HOME", work("state"));
        const Result result = run({"send", "images/x.gb"}, environment);
        // The send itself succeeds.
        QCOMPARE(result.status, 0);
        // The problem is told once.
        QCOMPARE(result.err.count("cannot write the send log"), 1);
        QVERIFY2(result.err.contains("cannot write the send log " +
                                     QDir::toNativeSeparators(work("state/vexo-dorvel/send.log")) +
                                     ": ") &&
                     result.err.contains(QDir::toNativeSeparators(path) + ": " + why +
                                         " (the send went on without it)"),
                 qPrintable(result.err));
        // Both steps still ran.
        QCOMPARE(readFile(work("log")).count("start\t"), 2);
    }
#endif

    // The window's Create and the command line make the same file from the same games.
    void windowAndCommandLineWriteTheSameBytes()
    {
        // The window works on the files of the current folder, so the games are copied in.
        const QStringList names = {"good1.gb", "half.gb", "good2.gbc"};
        for (const QString& name : names)
            QFile::copy(games_->path(name), work(name));
        // Catches the message boxes the window shows, with their texts and default buttons.
        MessageCatcher messages;
        {
            // Within this block the work folder is current. The window is destroyed at the block's
            // end, before the comparisons.
            const CurrentFolder in(work_->path());
            FakePlatform platform;
            Form1 window(platform);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Found by object name: the file list, the Create button and the image name field.
            auto* list = window.findChild<QListWidget*>("File1");
            auto* create = window.findChild<QPushButton*>("Command1");
            auto* imageName = window.findChild<QLineEdit*>("Combo4");
            QVERIFY(list && create && imageName);
            for (const QString& name : names) {
                const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
                QCOMPARE(found.size(), 1);
                // A click on each item's centre selects it.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(found[0]).center());
            }
            // The first click asks for a name, so the name field becomes visible.
            QTest::mouseClick(create, Qt::LeftButton);
            QVERIFY(imageName->isVisible());
            imageName->setText("Window.gb");
            // The second click writes Window.gb.
            QTest::mouseClick(create, Qt::LeftButton);
        }
        // Both say the same of the games; the window asks, and goes on by default.
        QCOMPARE(messages.texts,
                 QStringList{"What the games will meet on the card:\n\n"
                             "runs without colour behind the monochrome menu: good2.gbc"});
        QCOMPARE(messages.defaults, QStringList{"Go on to naming"});

        // The window writes in list order.
        const Result result = run({"pack", "-o", "Cli.gb", "good1.gb", "good2.gbc", "half.gb"});
        // Given good1, good2 then half, good2 falls at 0x10000 and half at 0x80000, so the image
        // ends at 1 MiB.
        QCOMPARE(result.status, 0);
        // The command line gives the same note as the window, with the name as given.
        QCOMPARE(result.err, QStringLiteral("dorvel-cli: note: runs without colour behind the "
                                            "monochrome menu: good2.gbc\n"));
        // The window's image, read from the work folder.
        const QByteArray fromWindow = readFile(work("Window.gb"));
        // The 512 KiB game starts at 512 KiB, where the card can start it.
        QCOMPARE(fromWindow.size(), 524288 + 524288);
        // Byte equality of the two images.
        QVERIFY(fromWindow == readFile(work("Cli.gb")));
    }
};

// QTEST_MAIN creates the application object the window test needs, and runs every private slot in
// turn.
QTEST_MAIN(TestCli)
#include "tst_cli.moc"
