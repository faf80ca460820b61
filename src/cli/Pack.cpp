// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "core/image/PackCheck.h"
#include "core/image/PackImage.h"
#include "core/rom/GameInput.h"
#include "core/rom/ImageContents.h"
#include "core/rom/RomFile.h"
#include "core/rom/RomText.h"
#include "core/selection/SizeAccounting.h"
#include "platform/FileNames.h"
#include "platform/SafeFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(Pack)
};

} // namespace

// Turns the arguments into a PackRequest, or into the exit status the command ends with (help or a
// usage error). The games themselves are not read here. packImage acts on the request.
std::variant<int, PackRequest> readPackCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    prepareParser(
        parser, arguments.first(),
        Text::tr(
            "Writes a pack image: the menu template's first 32 KiB, then the games, then\n"
            "whatever of the template lies behind them. The card starts a game only at a\n"
            "multiple of its own ROM size: the games stand back to back in the order given\n"
            "where that starts each of them, and are otherwise placed, the largest first, where\n"
            "the card can start them (the card's menu then lists them in that order). The checks\n"
            "are the window's: an image too big for the card and fewer than two games are\n"
            "refused, and so is a game that is not a Game Boy ROM, will not start, is a pack\n"
            "image or is listed as a bad dump in the DAT files, unless --force is given. The\n"
            "image appears only when complete. It never replaces one of the games or the card\n"
            "kit's files, and replaces another file that is not a pack image only with --force.\n"
            "\n"
            "Notes on what the games will meet on the card (saves that share one memory, a\n"
            "console mode the menu's header does not start, a real-time clock) go to standard\n"
            "error and stop nothing.\n"
            "\n"
            "Exit status: 0 when the image was written (or, with --dry-run, would be), 1 when\n"
            "the pack was refused or failed (the target is then left exactly as it was), 2 on\n"
            "a usage error."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    Text::tr("The image to write; a file, never standard output."),
                                    Text::tr("IMAGE"));
    // Qt's usage line puts every option under "[options]"; the one a pack cannot do without is
    // named beside the games.
    parser.addPositionalArgument(
        Text::tr("GAME"),
        Text::tr("A game to pack; IMAGE#N for the N-th game of 'list IMAGE'. IMAGE may be the "
                 "image written: it is replaced only once the new one is whole."),
        QStringLiteral("-%1 %2 %3")
            .arg(output.names().first(), output.valueName(), Text::tr("GAME...")));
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
    const QCommandLineOption layoutOption(
        QStringLiteral("layout"),
        Text::tr("card (the default): every game where the card can start it. listed: one game "
                 "after another in the order given, with no gap, for a card that needs no "
                 "alignment; the games the card cannot start are named on standard error."),
        Text::tr("LAYOUT"), QStringLiteral("card"));
    parser.addOptions({output, cardOption, templateOption, force, noSizeCheck, datOption(), dryRun,
                       quiet, layoutOption});
    if (const std::optional<int> status = parse(parser, arguments))
        return *status;
    const QString command = arguments.first();
    PackRequest request;
    // Every positional argument after the first is a game to pack.
    request.games = parser.positionalArguments().mid(1);
    request.dryRun = parser.isSet(dryRun);
    request.target = parser.value(output);
    // A dry run may leave -o out; the target then stays empty.
    if (request.target.isEmpty() && !request.dryRun)
        return usageError(command,
                          [] { return Text::tr("no image to write: give it with -o IMAGE"); });
    // The image appears whole or not at all, under its name; a pipe cannot take it back.
    if (const std::optional<int> status = refuseStandardStream(command, request.target, [] {
            return Text::tr("the image cannot go to standard output: it is written whole or not "
                            "at all, to a file");
        }))
        return *status;
    // The IMAGE#N game names are checked here, during parsing, before any file is read.
    if (const std::optional<int> status = checkImageGameNumbers(command, request.games))
        return *status;
    if (request.games.contains(StandardStream))
        return *refuseStandardStream(command, StandardStream, [] {
            return Text::tr("games are read from files, not from standard input");
        });
    if (const std::optional<int> status = readCardSize(parser, arguments, cardOption, request.card))
        return *status;
    request.templatePath = parser.value(templateOption);
    request.dats = parser.values(datOption());
    request.force = parser.isSet(force);
    // --no-size-check drops the card check when the image is written as well as in the size test
    // in packImage.
    request.sizeCheck = !parser.isSet(noSizeCheck);
    request.quiet = parser.isSet(quiet);
    const QString layout = parser.value(layoutOption);
    // The option's default is "card", so only "listed" changes the layout. Any other word is a
    // usage error, and for "card" request.layout keeps the value PackRequest gives it.
    if (layout == QLatin1String("listed"))
        request.layout = Layout::Listed;
    else if (layout != QLatin1String("card"))
        return usageError(
            command, [&] { return Text::tr("--layout is card or listed, not %1").arg(layout); });
    return request;
}

namespace {

// The result of the background DAT load: the catalogue to look dumps up in, and the sources it was
// read from. The sources let packImage find a given DAT that could not be used.
struct LoadedDats
{
    DatCatalogue catalogue;
    QList<DatSource> sources;
};

// What the image would hold, without writing it: the games in the order the card's menu lists
// them, each at its place.
void printLayout(const PackRequest& request, const QList<GameSpan>& spans,
                 const Placement& placement)
{
    QList<LayoutRow> rows;
    for (const int index : placement.menuOrder(spans)) {
        const QString& game = request.games[index];
        // Each header is read again for the table. A game with no header, or with a header whose
        // logo check fails, shows "-" for saves and "(no header)" for its title.
        const RomReport report = readRom(game);
        LayoutRow row{0, placement.offsets[index], spans[index].length, QStringLiteral("-"),
                      Text::tr("(no header)")};
        if (report.header && report.header->logoOk) {
            const RomHeader& header = *report.header;
            row.saves =
                savesShortText(cartridgeFeatures(header.cartridgeType, header.ramSizeCode).saves);
            row.title = header.title;
        }
        rows.append(row);
    }
    // placement.end counts from the start of the image, so the menu area at the front is taken off
    // to give the bytes the games take.
    const qint64 placedBytes = placement.end - MenuAreaBytes;
    QString text = layoutTable(rows);
    if (placement.reordered(spans))
        text += Text::tr("The card's menu lists the games in this order, not in the order given: "
                         "each must start at a multiple of its own size.\n");
    printOut(text +
             Text::tr("%1 games, %2; nothing written (a dry run)\n%3\n")
                 .arg(request.games.size())
                 .arg(mbitText(imageMbit(placedBytes)), roomLeftText(placedBytes, request.card)));
}

// The games of a listed layout that the card cannot start, each in a line.
void nameUnstartable(const PackRequest& request, const QList<GameSpan>& spans,
                     const Placement& placement)
{
    for (const int index : placement.unstartable(spans))
        printError(Text::tr("note: the card cannot start %1 at %2: a game of %3 must start at a "
                            "multiple of %3")
                       .arg(request.games[index], hexOffset(placement.offsets[index]),
                            sizeText(spans[index].alignment)));
}

} // namespace

// Packs the games and returns ExitOk or ExitRefused. First come the checks that need only lengths
// and headers: size, game count, template, and what the target is. Then the DAT load starts in the
// background while the image is written without appearing. After the DAT and dump verdicts, the
// notes are printed, a dry run stops, and only then does commit make the image appear.
int packImage(const PackRequest& request)
{
    const QStringList& games = request.games;
    const QString& target = request.target;
    const Card card = request.card;
    // Every game's length and declared size first, as the window's figures measure them.
    CardCheck checked{card, {}};
    QList<GameSpan> spans;
    for (const QString& game : games) {
        // One open tells the span, or why there is none.
        FileFault fault;
        // If a game cannot be measured, the command stops before anything else is checked.
        const std::optional<GameSpan> span = measureGame(game, &fault);
        if (!span) {
            printError(Text::tr("cannot read %1: %2").arg(game, fault.reason));
            return ExitRefused;
        }
        spans.append(*span);
        checked.lengths.append(span->length);
    }
    // The placement's offsets are indexed like games and spans, whatever order the menu lists them
    // in.
    const Placement placement = placeGames(spans, request.layout);
    const qint64 placedBytes = placement.end - MenuAreaBytes;

    // The window's checks, in its order.
    if (exceedsCard(placedBytes, card) && request.sizeCheck) {
        printError(Text::tr("the image is too big for the card: %1, the card holds %2")
                       .arg(mbitText(imageMbit(placedBytes)), mbitText(capacityMbit(card))));
        if (request.layout == Layout::Card) {
            // The placement advice is given only for the card layout.
            if (const QString advice = placementAdvice(spans, games, card); !advice.isEmpty())
                printError(advice);
        }
        return ExitRefused;
    }
    if (games.size() < FewestGames) {
        printError(Text::tr("too few games: a pack image needs at least two"));
        return ExitRefused;
    }

    // An empty --template leads to the default name being sought. An empty result means no
    // template was found.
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

    // The card kit beside the template, and the games, are never written over; another file
    // only when asked, since -o takes any name a script happens to hold.
    const QString kitFolder = QFileInfo(templatePath).absolutePath();
    // The name is looked up in the template's folder whatever its case. The result is empty when
    // the file is absent, so a missing kit file is still handled by cardKitFiles.
    const auto kitFile = [&kitFolder](const QString& name) {
        const QString found = findNameCaseBlind(kitFolder, name);
        return found.isEmpty() ? QString() : folderPrefix(kitFolder) + found;
    };
    const QList<KeptFile> kit = cardKitFiles(kitFile(TransferProgramName), kitFile(ReadMeName));
    if (!request.dryRun) {
        if (const std::optional<QString> kept = whyTargetIsKept(target, templatePath, games, kit)) {
            printError(Text::tr("nothing written: %1 cannot be replaced: %2")
                           .arg(target, kept->first(1).toLower() + kept->sliced(1)));
            return ExitRefused;
        }
        // An existing target that is not a pack image of this menu area is replaced only with
        // --force. A pack image of the same menu is replaced without it.
        if (fileLength(target) && !request.force && !isPackImageOf(target, menuArea)) {
            printError(Text::tr("nothing written: %1 is %2; replace it with --force")
                           .arg(target, existingFileKind(target, menuArea)));
            return ExitRefused;
        }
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
    writer.keep(kit);
    std::optional<FileFault> writeFault;
    // The headers are judged once before any DAT is known, to decide whether writing can go ahead.
    QList<RomReport> reports = readPackGames(games, menuArea);
    const bool writing =
        !request.dryRun && (!judgePack(reports, menuArea).hasSerious() || request.force);
    if (writing) {
        writeFault = writer.write(
            templatePath, target, games, sizeCheck,
            [&](qint64 length) {
                // While the DATs are still loading, every length counts as listed, so every game
                // is summed. Once they are loaded, only lengths the catalogue knows are summed.
                return !loading.isFinished() || loading.result().catalogue.listsSize(length);
            },
            request.layout);
    }
    // This blocks until the background load has ended. After it, dats is used as a finished
    // result.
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
    // The verdict now includes the DAT lookups. A serious concern names only the first game it
    // concerns.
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
        // A note names every game it concerns, separated by commas.
        if (!concern.serious && !request.quiet)
            printError(Text::tr("note: ") +
                       concernLine(concern, concern.games.join(QStringLiteral(", "))));
    }
    if (!request.quiet) {
        nameUnstartable(request, spans, placement);
        // A dry run leaves the order to printLayout, which states it beside the table.
        if (placement.reordered(spans) && !request.dryRun) {
            QStringList order;
            for (const int index : placement.menuOrder(spans))
                order.append(games[index]);
            printError(Text::tr("note: each game starts at a multiple of its own size, so the "
                                "card's menu lists them in this order: %1")
                           .arg(order.join(QStringLiteral(", "))));
        }
    }
    if (request.dryRun) {
        printLayout(request, spans, placement);
        return ExitOk;
    }

    // Told of the image before the new one takes its place.
    const std::optional<ImageChange> change = imageChange(target, games);
    // The lengths measured above are the ones checked: a game that grows meanwhile must not
    // make an image the card cannot hold.
    if (!writeFault)
        writeFault = writer.commit();
    if (writeFault) {
        printError(Text::tr("nothing written: %1").arg(writeFault->message()));
        return ExitRefused;
    }
    // The summary tells how the target changed when imageChange found a change, and otherwise
    // gives only the count and the size.
    if (change)
        printOut(Text::tr("%1: %2 games (%3), %4\n")
                     .arg(target)
                     .arg(games.size())
                     .arg(imageChangeText(*change), mbitText(imageMbit(placedBytes))));
    else
        printOut(Text::tr("%1: %2 games, %3\n")
                     .arg(target)
                     .arg(games.size())
                     .arg(mbitText(imageMbit(placedBytes))));
    return ExitOk;
}

// Splits the work into reading the request and acting on it. A status from parsing ends the
// command before any game is read.
int packCommand(const QStringList& arguments)
{
    const std::variant<int, PackRequest> request = readPackCommand(arguments);
    if (const int* status = std::get_if<int>(&request))
        return *status;
    return packImage(std::get<PackRequest>(request));
}
