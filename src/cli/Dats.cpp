// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "platform/SafeFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(Dats)
};

} // namespace

// A new option object is made on each call. The parser looks values up by the option's names, so a
// datOption() made later for reading values matches the one added to the parser.
QCommandLineOption datOption()
{
    return QCommandLineOption(
        QStringLiteral("dat"),
        Text::tr("Also check games against this DAT file (Logiqx XML or a MAME software "
                 "list); may be given more than once."),
        Text::tr("FILE"));
}

// The given DATs go last, in the order given; unusedGivenDats relies on that position.
QStringList datPaths(const QStringList& given)
{
    return datSourcePaths(workingFolder()) + given;
}

void tellDatFaults(const QList<DatSource>& sources)
{
    for (const DatSource& source : sources) {
        if (source.fault)
            printError(source.fault->message());
    }
}

// Only the last given.size() sources are checked. With three found and two given, that is indices
// 3 and 4. The max keeps the start at 0 if fewer sources came back than were given.
QList<DatSource> unusedGivenDats(const QList<DatSource>& sources, const QStringList& given)
{
    QList<DatSource> unused;
    // The given ones come last, in the order given.
    for (qsizetype i = std::max<qsizetype>(sources.size() - given.size(), 0); i < sources.size();
         ++i) {
        if (sources[i].fault)
            unused.append(sources[i]);
    }
    return unused;
}

// Faults are told here already. `sources`, when asked for, receives the same list, faulty sources
// included.
DatCatalogue loadDats(const QStringList& given, QList<DatSource>* sources)
{
    QList<DatSource> read;
    const DatCatalogue catalogue = loadCatalogue(datPaths(given), &read);
    tellDatFaults(read);
    if (sources)
        *sources = read;
    return catalogue;
}

int datsCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    prepareParser(
        parser, arguments.first(),
        Text::tr(
            "Lists the DAT files that games are checked against, with the number of dumps each\n"
            "lists: every *.dat and *.xml of the current folder, the Game Boy and Game Boy\n"
            "Color software lists of an installed MAME (Debian's mame-data), and those given\n"
            "with --dat.\n"
            "\n"
            "Exit status: 0 when every source was read, 1 otherwise, 2 on a usage error."));
    const QCommandLineOption asJson(QStringLiteral("json"),
                                    Text::tr("Print one JSON array instead."));
    parser.addOptions({asJson, datOption()});
    if (const std::optional<int> status = parse(parser, arguments))
        return *status;
    // The positional list still holds the command's own name, so more than one entry means a file
    // was given.
    if (parser.positionalArguments().size() > 1)
        return usageError(arguments.first(),
                          [] { return Text::tr("dats takes no file: give it with --dat"); });

    QList<DatSource> sources;
    loadDats(parser.values(datOption()), &sources);
    bool allRead = true;
    QJsonArray array;
    QString text;
    for (const DatSource& source : sources) {
        // Any faulty source makes the exit status 1, though its line and all the others are still
        // printed.
        allRead = allRead && !source.fault;
        QJsonObject object{{"path", source.path},
                           {"format", source.format},
                           {"entries", double(source.entries.size())},
                           {"cached", source.fromCache}};
        // A failed source is still listed in the array, with an "error" field beside its other
        // fields.
        if (source.fault)
            object["error"] = source.fault->reason;
        array.append(object);
        text += source.fault ? QStringLiteral("%1: %2\n").arg(source.path, source.fault->reason)
                             : Text::tr("%1: %2 entries (%3)\n")
                                   .arg(source.path)
                                   .arg(source.entries.size())
                                   .arg(source.format);
    }
    // Only the text form says so; under --json an empty array is printed.
    if (sources.isEmpty())
        text = Text::tr("no DAT files\n");
    printOut(parser.isSet(asJson)
                 ? QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented))
                 : text);
    return allRead ? ExitOk : ExitRefused;
}
