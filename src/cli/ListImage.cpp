// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "core/rom/CartridgeCodes.h"
#include "core/rom/ImageContents.h"
#include "core/rom/RomFile.h"
#include "core/rom/RomText.h"
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(ListImage)
};

// Builds the JSON entry for one game. The number is the game's 1-based place in the walk, the same
// N that IMAGE#N takes. Offsets and lengths go in as doubles, which hold whole byte counts exactly
// up to 2^53. The bank is the offset divided by BankBytes with the remainder dropped.
QJsonObject gameJson(const ImageGame& game, int number)
{
    const RomHeader& header = game.header;
    QJsonObject object{
        {"number", number},
        {"offset", double(game.offset)},
        {"bank", double(game.offset / BankBytes)},
        {"length", double(game.length)},
        {"title", header.title},
        {"colourMode", colourModeText(header.colour)},
        {"sgb", header.sgb},
        {"cartridgeType", QJsonObject{{"code", header.cartridgeType},
                                      {"name", cartridgeTypeName(header.cartridgeType)}}},
        {"headerChecksumOk", header.headerChecksumOk()},
        {"startsOnCard", game.startsOnCard()},
    };
    // The features that cartridgeFeatures derives from the cartridge type and the RAM-size code
    // are added to the same object, beside the header fields above.
    addFeatures(object, cartridgeFeatures(header.cartridgeType, header.ramSizeCode));
    return object;
}

} // namespace

// Returns the exit status. The order is: parse, take the one image, copy standard input if the
// image is "-", read the template, walk the image, print, then decide the status. A template is
// read before the image, so a bad template ends the command before any listing is printed.
int listCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    prepareParser(
        parser, arguments.first(),
        Text::tr(
            "Lists the games inside a pack image as the card's menu finds them: a Game Boy header\n"
            "at any 32 KiB step from 0x8000 on, each game as long as its ROM-size byte says.\n"
            "A game the card cannot start where it stands (not at a multiple of its own size)\n"
            "is marked. The walk stops at the end of the image, or at a header of an unknown\n"
            "size or one that runs past the end, and says why. The number before each game\n"
            "names it as IMAGE#N to inspect, pack and extract.\n"
            "\n"
            "Exit status: 0 when the image was read and held a game (and its menu area equals\n"
            "the template, if one was given), 1 otherwise, 2 on a usage error."));
    parser.addPositionalArgument(Text::tr("IMAGE"),
                                 Text::tr("A pack image; - for standard input."));
    const QCommandLineOption templateOption(
        QStringLiteral("template"),
        Text::tr("Also say whether the image's menu area equals this menu template."),
        Text::tr("PATH"));
    const QCommandLineOption asJson(QStringLiteral("json"),
                                    Text::tr("Print one JSON object instead."));
    parser.addOptions({templateOption, asJson});
    // A value here means parsing already settled the command, for example help or a usage error.
    if (const std::optional<int> status = parse(parser, arguments))
        return *status;
    QString imagePath;
    // On success this fills imagePath. Otherwise the status it returns ends the command.
    if (const std::optional<int> status = takeOneImage(parser, arguments, imagePath))
        return *status;
    // This holds the copy of standard input for as long as the command runs. Messages still name
    // imagePath, so a user who gave "-" sees "-" and not the copy's name.
    StandardInput standardInput;
    const std::optional<QString> copy = standardInput.pathFor(imagePath);
    if (!copy)
        return ExitRefused;
    const QString& readPath = *copy;

    QByteArray templateArea;
    if (parser.isSet(templateOption)) {
        const QString templatePath = parser.value(templateOption);
        FileFault fault;
        // An empty area is how a failed read shows itself; fault then carries the reason.
        templateArea = readMenuArea(templatePath, &fault);
        if (templateArea.isEmpty())
            return failTemplate(templatePath, fault);
    }

    // The walk can return games and a fault together. Only a fault with no games stops here. A
    // fault after some games still lets them be listed, and is reported at the end.
    const ImageContents contents = readImageContents(readPath);
    if (contents.games.isEmpty() && contents.fault)
        return fail(
            ExitRefused,
            [&] { return Text::tr("cannot read %1: %2").arg(imagePath, contents.fault->reason); },
            imagePath);
    // As for extract: a file the walk finds no game in is no pack image, and an empty table
    // would read as one.
    if (contents.games.isEmpty())
        return fail(
            ExitRefused, [&] { return noGameText(imagePath, contents); }, imagePath);
    // This stays true without a template, so the status then rests only on a read fault.
    bool menuMatches = true;
    if (!templateArea.isEmpty())
        menuMatches = readMenuArea(readPath) == templateArea;

    if (parser.isSet(asJson)) {
        const SourceTexts english;
        QJsonArray games;
        // The JSON numbering, i+1, matches the text table's numbering.
        for (qsizetype i = 0; i < contents.games.size(); ++i)
            games.append(gameJson(contents.games[i], int(i + 1)));
        QJsonObject object{
            {"image", imagePath},
            {"length", double(contents.length)},
            {"games", games},
            {"stoppedAt", double(contents.stoppedAt)},
            {"stopReason", stopReason(contents)},
        };
        if (!templateArea.isEmpty())
            object["menuArea"] =
                QJsonObject{{"template", parser.value(templateOption)}, {"equals", menuMatches}};
        printOut(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
    } else {
        QList<LayoutRow> rows;
        for (const ImageGame& game : contents.games) {
            const RomHeader& header = game.header;
            // The number is taken before the append, so the first row is 1, and so on.
            const int number = int(rows.size() + 1);
            QString title = header.title;
            // A game may get both marks, one after the other in its title.
            if (!header.headerChecksumOk())
                title += Text::tr("  (header checksum wrong: will not start)");
            if (!game.startsOnCard())
                title += Text::tr("  (the card cannot start it here: a game of %1 must start at a "
                                  "multiple of %1)")
                             .arg(sizeText(game.length));
            rows.append(
                {number, game.offset, game.length,
                 savesShortText(cartridgeFeatures(header.cartridgeType, header.ramSizeCode).saves),
                 title});
        }
        QString text = layoutTable(rows, true);
        const int count = int(contents.games.size());
        // %n becomes the count. For example, three games at a stop offset print "3 games; stopped
        // at <hexOffset>: <stopReason>".
        text += (count == 1 ? Text::tr("%n game; stopped at %1: %2\n", nullptr, count)
                            : Text::tr("%n games; stopped at %1: %2\n", nullptr, count))
                    .arg(hexOffset(contents.stoppedAt), stopReason(contents));
        if (!templateArea.isEmpty())
            text += (menuMatches ? Text::tr("menu area: equals the template %1\n")
                                 : Text::tr("menu area: differs from the template %1\n"))
                        .arg(parser.value(templateOption));
        printOut(text);
    }
    // The listing is printed first. A late read fault then still makes the exit status 1, whatever
    // the template comparison said.
    if (contents.fault) {
        printError(Text::tr("cannot read %1: %2").arg(imagePath, contents.fault->reason));
        return ExitRefused;
    }
    return menuMatches ? ExitOk : ExitRefused;
}
