// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "core/image/PackCheck.h"
#include "core/image/PackImage.h"
#include "core/rom/GameInput.h"
#include "core/rom/RomFile.h"
#include "core/rom/RomText.h"
#include "core/selection/SizeAccounting.h"
#include "platform/SafeFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(Pack)
};

} // namespace

std::variant<int, PackRequest> readPackCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    prepareParser(
        parser, arguments.first(),
        Text::tr(
            "Writes a pack image: the menu template's first 32 KiB, then the games back to back\n"
            "in the order given, then whatever of the template lies behind them. The checks\n"
            "are the window's: an image too big for the card and fewer than two games are\n"
            "refused, and so is a game that is not a Game Boy ROM, will not start, is a pack\n"
            "image or is listed as a bad dump in the DAT files, unless --force is given. The\n"
            "image appears only when complete.\n"
            "\n"
            "Notes on what the games will meet on the card (saves that share one memory, a\n"
            "console mode the menu's header does not start, a real-time clock) go to standard\n"
            "error and stop nothing.\n"
            "\n"
            "Exit status: 0 when the image was written (or, with --dry-run, would be), 1 when\n"
            "the pack was refused or failed (the target is then left exactly as it was), 2 on\n"
            "a usage error."));
    parser.addPositionalArgument(Text::tr("GAME"), Text::tr("A game to pack."),
                                 Text::tr("GAME..."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    Text::tr("The image to write; a file, never standard output."),
                                    Text::tr("IMAGE"));
    const QCommandLineOption cardOption = cardSizeOption();
    const QCommandLineOption templateOption(
        QStringLiteral("template"),
        Text::tr("The menu template (default: %1 of the current folder, whatever its "
                 "case).")
            .arg(MenuTemplateName),
        Text::tr("PATH"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   Text::tr("Pack games with a serious verdict anyway."));
    const QCommandLineOption noSizeCheck(
        QStringLiteral("no-size-check"),
        Text::tr("Write the image whatever its size, for an image kept as a file (no card "
                 "may hold it)."));
    const QCommandLineOption dryRun(
        QStringLiteral("dry-run"),
        Text::tr("Make the checks and print the layout the image would have (offset, "
                 "bank, length, saves, title) and the room left on the card; write "
                 "nothing. -o may be left out."));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   Text::tr("Print no notes; refusals and failures still."));
    parser.addOptions(
        {output, cardOption, templateOption, force, noSizeCheck, datOption(), dryRun, quiet});
    if (const std::optional<int> status = parse(parser, arguments))
        return *status;
    const QString command = arguments.first();
    PackRequest request;
    request.games = parser.positionalArguments().mid(1);
    request.dryRun = parser.isSet(dryRun);
    request.target = parser.value(output);
    if (request.target.isEmpty() && !request.dryRun)
        return usageError(command, Text::tr("no image to write: give it with -o IMAGE"));
    // The image appears whole or not at all, under its name; a pipe cannot take it back.
    if (const std::optional<int> status = refuseStandardStream(
            command, request.target,
            Text::tr("the image cannot go to standard output: it is written whole or not "
                     "at all, to a file")))
        return *status;
    if (request.games.contains(StandardStream))
        return *refuseStandardStream(command, StandardStream,
                                     Text::tr("games are read from files, not from "
                                              "standard input"));
    if (const std::optional<int> status = readCardSize(parser, arguments, cardOption, request.card))
        return *status;
    request.templatePath = parser.value(templateOption);
    request.dats = parser.values(datOption());
    request.force = parser.isSet(force);
    request.sizeCheck = !parser.isSet(noSizeCheck);
    request.quiet = parser.isSet(quiet);
    return request;
}

namespace {

struct LoadedDats
{
    DatCatalogue catalogue;
    QList<DatSource> sources;
};

// What the image would hold, without writing it.
void printLayout(const PackRequest& request, qint64 selectedBytes)
{
    QList<LayoutRow> rows;
    qint64 offset = MenuAreaBytes;
    for (const QString& game : request.games) {
        const RomReport report = readRom(game);
        LayoutRow row{offset, report.length, QStringLiteral("-"), Text::tr("(no header)")};
        if (report.header && report.header->logoOk) {
            const RomHeader& header = *report.header;
            row.saves =
                savesShortText(cartridgeFeatures(header.cartridgeType, header.ramSizeCode).saves);
            row.title = header.title;
        }
        rows.append(row);
        offset += report.length;
    }
    printOut(layoutTable(rows) + Text::tr("%1 games, %2; nothing written (a dry run)\n%3\n")
                                     .arg(request.games.size())
                                     .arg(mbitText(imageMbit(selectedBytes)),
                                          roomLeftText(selectedBytes, request.card)));
}

} // namespace

int packImage(const PackRequest& request)
{
    const QStringList& games = request.games;
    const QString& target = request.target;
    const Card card = request.card;
    // Every game's length first, as the window's figures measure them.
    qint64 selectedBytes = 0;
    CardCheck checked{card, {}};
    for (const QString& game : games) {
        // One open tells the length, or why there is none.
        GameInput file;
        if (!file.open(game)) {
            printError(Text::tr("cannot read %1: %2").arg(game, file.fault().reason));
            return ExitRefused;
        }
        selectedBytes += file.size();
        checked.lengths.append(file.size());
    }

    // The window's checks, in its order.
    if (exceedsCard(selectedBytes, card) && request.sizeCheck) {
        printError(Text::tr("the image is too big for the card: %1, the card holds %2")
                       .arg(mbitText(imageMbit(selectedBytes)), mbitText(capacityMbit(card))));
        return ExitRefused;
    }
    if (games.size() < FewestGames) {
        printError(Text::tr("too few games: a pack image needs at least two"));
        return ExitRefused;
    }

    const QString templatePath = menuTemplatePath(request.templatePath);
    if (templatePath.isEmpty()) {
        printError(Text::tr("no menu template: %1 is not in %2 (give one with --template)")
                       .arg(MenuTemplateName, QDir::toNativeSeparators(workingFolder())));
        return ExitRefused;
    }
    FileFault templateFault;
    const QByteArray menuArea = readMenuArea(templatePath, &templateFault);
    if (menuArea.isEmpty()) {
        printError(Text::tr("cannot read the menu template %1: %2")
                       .arg(templatePath, templateFault.reason));
        return ExitRefused;
    }

    // The DAT files are read while the games are copied: the image stays hidden until every
    // check has passed, a refusal among them.
    QFuture<LoadedDats> loading = QtConcurrent::run([&request] {
        LoadedDats loaded;
        loaded.catalogue = loadDats(request.dats, &loaded.sources);
        return loaded;
    });
    // Each game is read once. Where the DAT check needs a game's CRC32, it is summed as the
    // game is copied into the image; until the lists tell which lengths they know, every game
    // is summed. Without a write to come (a dry run, or a refusal the headers already tell),
    // the check reads the games it needs.
    const std::optional<CardCheck> sizeCheck =
        request.sizeCheck ? std::optional(checked) : std::nullopt;
    PackWriter writer;
    std::optional<FileFault> writeFault;
    QList<RomReport> reports = readPackGames(games, menuArea);
    const bool writing =
        !request.dryRun && (!judgePack(reports, menuArea).hasSerious() || request.force);
    if (writing) {
        writeFault = writer.write(templatePath, target, games, sizeCheck, [&](qint64 length) {
            return !loading.isFinished() || loading.result().catalogue.listsSize(length);
        });
    }
    const LoadedDats& dats = loading.result();
    // Asked to check the games against a DAT that cannot be used, nothing is written.
    if (!unusedGivenDats(dats.sources, request.dats).isEmpty()) {
        printError(Text::tr("nothing written: a DAT given with --dat cannot be used"));
        return ExitRefused;
    }
    if (writing)
        lookUpDumps(reports, dats.catalogue, writer.crcs());
    else
        lookUpDumps(reports, dats.catalogue);
    const PackCheck check = judgePack(reports, menuArea);
    for (const PackConcern& concern : check.concerns) {
        if (concern.serious)
            printError(concernLine(concern, concern.games.value(0)));
    }
    if (check.hasSerious() && !request.force) {
        printError(Text::tr("nothing written: pack these anyway with --force"));
        return ExitRefused;
    }
    // Notes stop nothing: a script packs on, and may silence them.
    for (const PackConcern& concern : check.concerns) {
        if (!concern.serious && !request.quiet)
            printError(Text::tr("note: ") +
                       concernLine(concern, concern.games.join(QStringLiteral(", "))));
    }
    if (request.dryRun) {
        printLayout(request, selectedBytes);
        return ExitOk;
    }

    // The lengths measured above are the ones checked: a game that grows meanwhile must not
    // make an image the card cannot hold.
    if (!writeFault)
        writeFault = writer.commit();
    if (writeFault) {
        printError(Text::tr("nothing written: %1").arg(writeFault->message()));
        return ExitRefused;
    }
    printOut(Text::tr("%1: %2 games, %3\n")
                 .arg(target)
                 .arg(games.size())
                 .arg(mbitText(imageMbit(selectedBytes))));
    return ExitOk;
}

int packCommand(const QStringList& arguments)
{
    const std::variant<int, PackRequest> request = readPackCommand(arguments);
    if (const int* status = std::get_if<int>(&request))
        return *status;
    return packImage(std::get<PackRequest>(request));
}
