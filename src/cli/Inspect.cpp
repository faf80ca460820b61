// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "core/BoxLines.h"
#include "core/rom/CartridgeCodes.h"
#include "core/rom/RomText.h"
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(Inspect)
};

// The fault's reason, or empty when the report carries no fault.
QString faultReason(const RomReport& report)
{
    return report.fault ? report.fault->reason : QString();
}

// As DAT files write it: eight lowercase digits.
QString crcText(quint32 crc)
{
    // 0x1a2b becomes "00001a2b": QString::number writes hex digits in lowercase, and the padding
    // restores the leading zeros.
    return QString::number(crc, 16).rightJustified(8, u'0');
}

// One indented line: the label is padded to 17 columns so values line up, and the value passes
// through oneLine so each row stays one line.
QString row(const QString& label, const QString& value)
{
    return QStringLiteral("  %1%2\n").arg(label.leftJustified(17), oneLine(value));
}

QString okText(bool ok)
{
    return ok ? Text::tr("ok") : Text::tr("wrong");
}

// The text form of one report: the path, then one row per field in a fixed order.
QString block(const RomReport& report)
{
    QString text = report.path + u'\n';
    // For a file that could not be read, only the path and the verdict with its reason are shown.
    if (report.verdict == RomVerdict::Unreadable)
        return text +
               row(Text::tr("verdict"),
                   QStringLiteral("%1: %2").arg(verdictText(report.verdict), faultReason(report)));
    if (report.header) {
        const RomHeader& header = *report.header;
        text += row(Text::tr("logo"),
                    header.logoOk ? Text::tr("ok") : Text::tr("missing: no Game Boy header"));
        text += row(Text::tr("title"), header.title);
        if (!header.makerCode.isEmpty())
            text += row(Text::tr("maker code"), header.makerCode);
        text += row(Text::tr("colour mode"), colourModeText(header.colour));
        text += row(QStringLiteral("SGB"), header.sgb ? Text::tr("yes") : Text::tr("no"));
        text += row(Text::tr("cartridge type"),
                    QStringLiteral("%1 (%2)").arg(cartridgeTypeName(header.cartridgeType),
                                                  hexText(header.cartridgeType, 2)));
        // Shows the declared size (or unknown for a code with no size), the raw ROM-size code, and
        // the number of bytes actually on disk, which can differ from the declared size.
        text += row(Text::tr("size"),
                    Text::tr("%1 declared (%2), %3 bytes on disk")
                        .arg(header.romBytes ? sizeText(*header.romBytes) : Text::tr("unknown"),
                             hexText(header.romSizeCode, 2))
                        .arg(report.length));
        // Three cases: no size known for the code, a code meaning zero bytes (shown as none), and
        // a real size.
        text += row(QStringLiteral("RAM"),
                    QStringLiteral("%1 (%2)").arg(
                        header.ramBytes
                            ? (*header.ramBytes ? sizeText(*header.ramBytes) : Text::tr("none"))
                            : Text::tr("unknown"),
                        hexText(header.ramSizeCode, 2)));
        // Saves, clock and rumble come from the cartridge type together with the RAM-size code,
        // the same call json() makes.
        const CartridgeFeatures features =
            cartridgeFeatures(header.cartridgeType, header.ramSizeCode);
        text += row(Text::tr("saves"), savesText(features.saves));
        text += row(Text::tr("clock"), featureText(features.clock));
        text += row(Text::tr("rumble"), featureText(features.rumble));
        text += row(Text::tr("on the card"), cardSupportText(header.cartridgeType));
        // A second row under the same label appears only when this cartridge type has a clock
        // remark.
        if (const QString clock = cardClockText(header.cartridgeType); !clock.isEmpty())
            text += row(Text::tr("on the card"), clock);
        text += row(Text::tr("header checksum"), Text::tr("%1 stored, %2 computed: %3")
                                                     .arg(hexText(header.storedHeaderChecksum, 2),
                                                          hexText(header.computedHeaderChecksum, 2),
                                                          okText(header.headerChecksumOk())));
    } else {
        // Without a header the file is too short to hold one, so only its length is shown.
        text += row(Text::tr("size"),
                    Text::tr("%1 bytes on disk, too short for a header").arg(report.length));
    }
    // Each of the sections below appears only when the report holds that part.
    if (report.globalChecksum) {
        const GlobalChecksum& sum = *report.globalChecksum;
        text += row(Text::tr("global checksum"),
                    Text::tr("%1 stored, %2 computed: %3")
                        .arg(hexText(sum.stored, 4), hexText(sum.computed, 4), okText(sum.ok())));
    }
    if (report.hashes) {
        text += row(QStringLiteral("crc32"), crcText(report.hashes->crc32));
        text += row(QStringLiteral("sha1"), QString::fromLatin1(report.hashes->sha1.toHex()));
    }
    text += row(Text::tr("verdict"), verdictText(report.verdict));
    // The dump row appears only when the report carries a DAT result.
    if (report.dat)
        text += row(Text::tr("dump"), datVerdictText(*report.dat));
    for (const QString& note : noteTexts(report.notes))
        text += row(Text::tr("note"), note);
    return text;
}

// Gives {"code": the raw byte, "bytes": the size, or null for a code with no known size}. A RAM
// size of zero stays 0 rather than null.
QJsonValue sizeJson(quint8 code, const std::optional<qint64>& bytes)
{
    return QJsonObject{{"code", code},
                       {"bytes", bytes ? QJsonValue(double(*bytes)) : QJsonValue()}};
}

// The JSON form of one report: the same fields as block(), with raw codes beside their texts. An
// unreadable file gets only the file, verdict, "serious" flag, notes and "error".
QJsonObject json(const RomReport& report)
{
    const SourceTexts english;
    QJsonObject object{
        {"file", report.path},
        {"verdict", verdictText(report.verdict)},
        {"serious", isSerious(report.verdict)},
        {"notes", QJsonArray::fromStringList(noteTexts(report.notes))},
    };
    if (report.verdict == RomVerdict::Unreadable) {
        object["error"] = faultReason(report);
        return object;
    }
    object["length"] = double(report.length);
    if (report.header) {
        const RomHeader& header = *report.header;
        // clockRunsOnTheCard is true exactly when block() would print no second "on the card" row.
        QJsonObject fields{
            {"logoOk", header.logoOk},
            {"title", header.title},
            {"makerCode", header.makerCode},
            {"colourMode", colourModeText(header.colour)},
            {"sgb", header.sgb},
            {"cartridgeType",
             QJsonObject{{"code", header.cartridgeType},
                         {"name", cartridgeTypeName(header.cartridgeType)},
                         {"special", isSpecialHardware(header.cartridgeType)},
                         {"onTheCard", cardSupportKey(header.cartridgeType)},
                         {"onTheCardText", cardSupportText(header.cartridgeType)},
                         {"clockRunsOnTheCard", cardClockText(header.cartridgeType).isEmpty()}}},
            {"romSize", sizeJson(header.romSizeCode, header.romBytes)},
            {"ramSize", sizeJson(header.ramSizeCode, header.ramBytes)},
            {"headerChecksum", QJsonObject{{"stored", header.storedHeaderChecksum},
                                           {"computed", header.computedHeaderChecksum},
                                           {"ok", header.headerChecksumOk()}}},
        };
        addFeatures(fields, cartridgeFeatures(header.cartridgeType, header.ramSizeCode));
        object["header"] = fields;
    }
    if (report.globalChecksum) {
        const GlobalChecksum& sum = *report.globalChecksum;
        object["globalChecksum"] =
            QJsonObject{{"stored", sum.stored}, {"computed", sum.computed}, {"ok", sum.ok()}};
    }
    if (report.hashes) {
        object["crc32"] = crcText(report.hashes->crc32);
        object["sha1"] = QString::fromLatin1(report.hashes->sha1.toHex());
    }
    if (report.dat) {
        const DatVerdict verdict = report.dat->verdict;
        // Fixed English keys, so a script can compare them in any language; "text" carries the
        // readable sentence.
        object["dat"] = QJsonObject{{"verdict", verdict == DatVerdict::Verified  ? "verified"
                                                : verdict == DatVerdict::BadDump ? "bad dump"
                                                                                 : "not listed"},
                                    {"name", report.dat->name},
                                    {"text", datVerdictText(*report.dat)}};
    }
    return object;
}

} // namespace

// The flow: parse, choose the template, start loading the DATs, read every file in parallel, then
// join both and report the files in the order given.
int inspectCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    prepareParser(
        parser, arguments.first(),
        Text::tr("Reads the cartridge header of each file and sums every byte for the global\n"
                 "checksum. The verdict is the most serious of: cannot be read, not a Game Boy\n"
                 "ROM, will not start (header checksum wrong), pack image (its menu area is\n"
                 "the menu template's), good. Notes stop nothing. Each file's CRC32 and SHA-1 are\n"
                 "looked up in the DAT files (see 'dorvel-cli dats'): verified, listed as a bad\n"
                 "dump, or not in the lists; the dump row shows only when there are DAT files.\n"
                 "\n"
                 "Exit status: 0 when every file is a Game Boy ROM that will start (a pack\n"
                 "image is one), 1 otherwise, 2 on a usage error."));
    parser.addPositionalArgument(Text::tr("FILE"),
                                 Text::tr("A ROM or image file, IMAGE#N for the N-th game of "
                                          "'list IMAGE'; - for standard input."),
                                 Text::tr("FILE..."));
    const QCommandLineOption asJson(QStringLiteral("json"),
                                    Text::tr("Print one JSON array instead."));
    const QCommandLineOption templateOption(
        QStringLiteral("template"),
        Text::tr("The menu template a pack image starts with (default: %1 of the current "
                 "folder, whatever its case, when there is one).")
            .arg(MenuTemplateName),
        Text::tr("PATH"));
    parser.addOptions({asJson, templateOption, datOption()});
    if (const std::optional<int> status = parse(parser, arguments))
        return *status;
    // mid(1) drops the command's own name from the positional list.
    const QStringList files = parser.positionalArguments().mid(1);
    if (files.isEmpty())
        return usageError(arguments.first(), [] { return Text::tr("no file given"); });
    // Standard input is copied once into one temporary file, so a second "-" is refused rather
    // than read again.
    if (files.count(StandardStream) > 1)
        return usageError(arguments.first(),
                          [] { return Text::tr("standard input can be read once only"); });
    if (const std::optional<int> status = checkImageGameNumbers(arguments.first(), files))
        return *status;

    QByteArray menuArea;
    // A template given with --template must be readable. One found in the current or remembered
    // folder that cannot be read is passed over, and menuArea stays empty.
    const QString templatePath = menuTemplatePath(parser.value(templateOption));
    if (!templatePath.isEmpty()) {
        FileFault fault;
        menuArea = readMenuArea(templatePath, &fault);
        if (menuArea.isEmpty() && parser.isSet(templateOption))
            return failTemplate(templatePath, fault);
    }

    // The DAT files are parsed while the games are hashed, and the games are hashed on every
    // core: a file's reading costs the most, and each is read once.
    const QStringList datFiles = datPaths(parser.values(datOption()));
    QList<DatSource> datSources;
    // On a thread of its own: a thread of the shared pool taken here would leave the hashing
    // one short.
    QThreadPool datThread;
    // The pool is local to this function; its thread is done once dats.result() has been waited
    // on, before the pool goes out of scope.
    datThread.setMaxThreadCount(1);
    // datFiles and datSources are captured by reference and live in this function; datSources is
    // read only after dats.result() has returned.
    QFuture<DatCatalogue> dats = QtConcurrent::run(
        &datThread, [&datFiles, &datSources] { return loadCatalogue(datFiles, &datSources); });
    StandardInput standardInput;
    QStringList paths = files;
    // Each "-" becomes the path of the copy, or an empty path when standard input could not be
    // read; both are set right after the reading.
    for (QString& path : paths) {
        if (path == StandardStream)
            path = standardInput.path();
    }
    // blockingMapped returns the reports in the order of `paths`, so reports[i] belongs to
    // files[i]. menuArea is only read from the worker threads.
    QList<RomReport> reports = QtConcurrent::blockingMapped(
        paths, [&](const QString& path) { return readRom(path, menuArea, RomRead::WholeFile); });
    // This blocks until the DATs are loaded, so their faults are told only after every file has
    // been read.
    const DatCatalogue catalogue = dats.result();
    tellDatFaults(datSources);
    const QList<DatSource> unused = unusedGivenDats(datSources, parser.values(datOption()));

    bool allStart = true;
    int printed = 0;
    QJsonArray array;
    for (qsizetype i = 0; i < files.size(); ++i) {
        RomReport& report = reports[i];
        // The report shows "-" rather than the temporary path, and an empty path takes the reason
        // standard input could not be read.
        if (files[i] == StandardStream) {
            report.path = files[i];
            if (paths[i].isEmpty())
                report.fault = standardInput.fault();
        }
        // The dump lookup needs the finished catalogue, so it runs here, one file at a time, after
        // both parallel tasks.
        lookUpDump(report, catalogue);
        // A pack image counts as a ROM that will start; any verdict other than Good or PackImage
        // makes the exit status 1.
        allStart = allStart &&
                   (report.verdict == RomVerdict::Good || report.verdict == RomVerdict::PackImage);
        if (parser.isSet(asJson)) {
            QJsonObject object = json(report);
            // Each file says which of the DATs it was to be checked against were not used.
            if (!unused.isEmpty()) {
                QJsonArray dats;
                for (const DatSource& source : unused)
                    dats.append(QJsonObject{{"path", QDir::toNativeSeparators(source.path)},
                                            {"error", source.fault->reason}});
                object["unusedDats"] = dats;
            }
            array.append(object);
        } else if (report.verdict == RomVerdict::Unreadable && report.fault) {
            // A failure, told where failures go; the reports around it stay as they are.
            printError(Text::tr("cannot read %1: %2").arg(files[i], report.fault->reason));
        } else {
            // Blocks are separated by one blank line. `printed` counts only blocks, so a failure
            // told on standard error adds no blank line.
            printOut((printed++ > 0 ? QStringLiteral("\n") : QString()) + block(report));
        }
    }
    // All files go into one array printed once after the loop, so the output stays a single JSON
    // document.
    if (parser.isSet(asJson))
        printOut(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
    // The exit status is 1 when any file will not start, or when a DAT given with --dat could not
    // be used, even if every file is good.
    return allStart && unused.isEmpty() ? ExitOk : ExitRefused;
}
