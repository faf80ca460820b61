#include "Commands.h"
#include "image/PackCheck.h"
#include "image/PackImage.h"
#include "rom/RomFile.h"
#include "selection/SizeAccounting.h"

#include <QDir>

int packCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    prepareParser(
        parser, arguments.first(),
        QStringLiteral(
            "Writes a pack image: the menu template's first 32 KiB, then the games back to back\n"
            "in the order given, then whatever of the template lies behind them. The checks\n"
            "are the window's: an image too big for the card and fewer than two games are\n"
            "refused, and so is a game that is not a Game Boy ROM, will not start, is a pack\n"
            "image or is listed as a bad dump in the DAT files, unless --force is given. The\n"
            "image appears only when complete.\n"
            "\n"
            "Exit status: 0 when the image was written, 1 when the pack was refused or failed\n"
            "(the target is then left exactly as it was), 2 on a usage error."));
    parser.addPositionalArgument(QStringLiteral("GAME"), QStringLiteral("A game to pack."),
                                 QStringLiteral("GAME..."));
    const QCommandLineOption output(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("The image to write; a file, never standard output."),
        QStringLiteral("IMAGE"));
    const QCommandLineOption cardOption(
        QStringLiteral("card"), QStringLiteral("The card's size in Mbit: 4 or 16 (default: 16)."),
        QStringLiteral("MBIT"), QStringLiteral("16"));
    const QCommandLineOption templateOption(
        QStringLiteral("template"),
        QStringLiteral("The menu template (default: %1 of the current folder, whatever its "
                       "case).")
            .arg(MenuTemplateName),
        QStringLiteral("PATH"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Pack games with a serious verdict anyway."));
    const QCommandLineOption noSizeCheck(
        QStringLiteral("no-size-check"),
        QStringLiteral("Write the image whatever its size, for an image kept as a file (no card "
                       "may hold it)."));
    parser.addOptions({output, cardOption, templateOption, force, noSizeCheck, datOption()});
    if (const std::optional<int> status = parse(parser, arguments))
        return *status;
    const QString command = arguments.first();
    const QStringList games = parser.positionalArguments().mid(1);
    if (!parser.isSet(output) || parser.value(output).isEmpty())
        return usageError(command, QStringLiteral("no image to write: give it with -o IMAGE"));
    const QString target = parser.value(output);
    // The image appears whole or not at all, under its name; a pipe cannot take it back.
    if (const std::optional<int> status = refuseStandardStream(
            command, target,
            QStringLiteral("the image cannot go to standard output: it is written whole or not "
                           "at all, to a file")))
        return *status;
    if (games.contains(StandardStream))
        return *refuseStandardStream(command, StandardStream,
                                     QStringLiteral("games are read from files, not from "
                                                    "standard input"));
    const QString cardText = parser.value(cardOption);
    if (cardText != u"4" && cardText != u"16")
        return usageError(command, QStringLiteral("--card is 4 or 16, not '%1'").arg(cardText));
    const Card card = cardText == u"4" ? Card::Mbit4 : Card::Mbit16;

    // Every game's length first, as the window's figures measure them.
    qint64 selectedBytes = 0;
    for (const QString& game : games) {
        const std::optional<qint64> length = fileLength(game);
        if (!length) {
            const RomReport report = readRom(game);
            printError(QStringLiteral("cannot read %1: %2")
                           .arg(game, report.fault ? report.fault->reason : QString()));
            return ExitRefused;
        }
        selectedBytes += *length;
    }

    // The window's checks, in its order.
    if (exceedsCard(selectedBytes, card) && !parser.isSet(noSizeCheck)) {
        printError(QStringLiteral("the image is too big for the card: %1, the card holds %2")
                       .arg(mbitText(imageMbit(selectedBytes)), mbitText(capacityMbit(card))));
        return ExitRefused;
    }
    if (games.size() < 2) {
        printError(QStringLiteral("too few games: a pack image needs at least two"));
        return ExitRefused;
    }

    const QString templatePath = menuTemplatePath(parser.value(templateOption));
    if (templatePath.isEmpty()) {
        printError(QStringLiteral("no menu template: %1 is not in %2 (give one with --template)")
                       .arg(MenuTemplateName, QDir::toNativeSeparators(QDir::currentPath())));
        return ExitRefused;
    }
    const QByteArray menuArea = readMenuArea(templatePath);
    if (menuArea.isEmpty()) {
        printError(QStringLiteral("cannot read the menu template %1").arg(templatePath));
        return ExitRefused;
    }

    const PackCheck check = checkPack(games, menuArea, loadDats(parser));
    for (const PackConcern& concern : check.concerns)
        printError(concernLine(concern.game, concern));
    if (!check.concerns.isEmpty() && !parser.isSet(force)) {
        printError(QStringLiteral("nothing written: pack these anyway with --force"));
        return ExitRefused;
    }

    if (const std::optional<FileFault> fault = writePackImage(templatePath, target, games)) {
        printError(QStringLiteral("nothing written: %1").arg(fault->message()));
        return ExitRefused;
    }
    printOut(QStringLiteral("%1: %2 games, %3\n")
                 .arg(target)
                 .arg(games.size())
                 .arg(mbitText(imageMbit(selectedBytes))));
    return ExitOk;
}
