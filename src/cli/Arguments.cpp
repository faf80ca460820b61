// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a subcommand's arguments: its parser, its help, and the options several share.
#include "cli/Commands.h"
#include "core/rom/ArchivedGame.h"
#include "core/rom/ImageGames.h"
#include "platform/SafeFiles.h"
#include "platform/UserSettings.h"

#include <QCoreApplication>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(Arguments)
};

} // namespace

void prepareParser(QCommandLineParser& parser, const QString& command, const QString& description)
{
    parser.setApplicationDescription(description);
    parser.addPositionalArgument(command, Text::tr("The subcommand."));
    parser.addHelpOption();
}

void printHelp(const QCommandLineParser& parser)
{
    // The usage line names the program as it was called; a path there reads badly.
    QString text = parser.helpText();
    const QString called = QCoreApplication::arguments().value(0);
    const qsizetype at =
        called.isEmpty() ? -1 : text.first(text.indexOf(u'\n') + 1).indexOf(called);
    if (at >= 0)
        text.replace(at, called.size(), CliName);
    printOut(text);
}

std::optional<int> parse(QCommandLineParser& parser, const QStringList& arguments)
{
    // The program's own name first, as parse() expects it.
    const QStringList given = QStringList{CliName} + arguments;
    const bool parsed = parser.parse(given);
    // Only a command that offers --json knows it, and it counts beside an unknown option too.
    tellFailuresAsJson(parser.optionNames().contains(QStringLiteral("json")));
    if (!parsed) {
        // Qt words some of its errors as it parses: parsed again, they come in the language
        // asked for.
        return usageError(arguments.value(0), [&] {
            parser.parse(given);
            return parser.errorText();
        });
    }
    if (parser.isSet(QStringLiteral("help"))) {
        printHelp(parser);
        return ExitOk;
    }
    // Files an option names are read by path, a DAT or a template more than once.
    const QStringList options = parser.optionNames();
    for (const auto& [option, why] :
         {std::pair<QString, FailureText>{
              QStringLiteral("template"),
              [] { return Text::tr("the menu template is read from a file"); }},
          std::pair<QString, FailureText>{
              QStringLiteral("dat"), [] { return Text::tr("DAT files are read from files"); }}}) {
        for (const QString& value :
             options.contains(option) ? parser.values(option) : QStringList()) {
            if (const std::optional<int> status =
                    refuseStandardStream(arguments.value(0), value, why))
                return status;
        }
    }
    return std::nullopt;
}

int usageError(const QString& command, const FailureText& message)
{
    fail(ExitUsage, message);
    printError(Text::tr("see '%1 %2 --help'").arg(CliName, command));
    return ExitUsage;
}

std::optional<int> checkImageGameNumbers(const QString& command, const QStringList& names)
{
    for (const QString& name : names) {
        const std::optional<ImageGameName> game = imageGameName(name);
        InputFile image;
        // An image that cannot be read, or an archive, is told when the game is read.
        if (!game || isArchiveName(game->image) || !image.open(game->image))
            continue;
        const std::shared_ptr<const WalkedImage> walked = walkImage(game->image, image);
        const qsizetype count = walked ? walked->contents.games.size() : 0;
        if (game->number >= 1 && game->number <= count)
            continue;
        return usageError(command, [&] {
            return (count == 1
                        ? Text::tr("%1 holds one game: there is no game %2")
                        : Text::tr("%1 holds %n games: there is no game %2", nullptr, int(count)))
                .arg(game->image)
                .arg(game->number);
        });
    }
    return std::nullopt;
}

std::optional<int> takeOneImage(const QCommandLineParser& parser, const QStringList& arguments,
                                QString& image)
{
    const QStringList images = parser.positionalArguments().mid(1);
    if (images.size() != 1)
        return usageError(arguments.first(), [none = images.isEmpty()] {
            return none ? Text::tr("no image given") : Text::tr("one image at a time");
        });
    image = images.first();
    return std::nullopt;
}

QCommandLineOption cardSizeOption()
{
    return {QStringLiteral("card"),
            Text::tr("The card's size in Mbit: 4 or 16 (default: the card chosen last in the "
                     "window, else 16)."),
            Text::tr("MBIT")};
}

std::optional<int> readCardSize(const QCommandLineParser& parser, const QStringList& arguments,
                                const QCommandLineOption& option, Card& card)
{
    // The window keeps the card the user has; a script that names none means that one.
    const std::optional<int> remembered = rememberedCardMbit();
    const QString text = parser.isSet(option) ? parser.value(option)
                         : remembered == 4    ? QStringLiteral("4")
                                              : QStringLiteral("16");
    if (text != u"4" && text != u"16")
        return usageError(arguments.first(),
                          [&] { return Text::tr("--card is 4 or 16, not '%1'").arg(text); });
    card = text == u"4" ? Card::Mbit4 : Card::Mbit16;
    return std::nullopt;
}

std::optional<int> refuseStandardStream(const QString& command, const QString& name,
                                        const FailureText& why)
{
    if (name != StandardStream)
        return std::nullopt;
    return usageError(command, [&] { return Text::tr("%1 (a file named '-' is ./-)").arg(why()); });
}
