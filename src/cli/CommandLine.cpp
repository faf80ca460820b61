// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"

#include <QCoreApplication>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

QString overview()
{
    return Text::tr(
        "Inspects Game Boy ROMs and pack images, packs games into an image for the flash card, "
        "and\n"
        "sends an image to the card with the transfer program GBT.\n"
        "\n"
        "Commands:\n"
        "  inspect FILE...        the cartridge header of each file, with its verdict\n"
        "  dats                   the DAT files games are checked against\n"
        "  list IMAGE             the games inside a pack image\n"
        "  extract IMAGE          write the games inside a pack image back out as ROM files\n"
        "  pack -o IMAGE GAME...  write a pack image from the menu template and the games\n"
        "  send IMAGE             send an image to the card: GBT -e, then GBT -l IMAGE\n"
        "\n"
        "'dorvel-cli COMMAND --help' tells a command's options and exit statuses.\n"
        "Results go to standard output, messages to standard error.");
}

} // namespace

std::variant<int, QStringList> readCommandLine(const QStringList& given)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(overview());
    parser.addPositionalArgument(Text::tr("command"),
                                 Text::tr("inspect, dats, list, extract, pack or send."),
                                 Text::tr("COMMAND [ARGUMENTS...]"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // What follows the command is the command's own.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(given)) {
        printError(parser.errorText());
        printError(Text::tr("see '%1 --help'").arg(CliName));
        return ExitUsage;
    }
    if (parser.isSet(version)) {
        printOut(QStringLiteral("%1 %2\n").arg(CliName, QCoreApplication::applicationVersion()));
        return ExitOk;
    }
    const QStringList arguments = parser.positionalArguments();
    if (parser.isSet(help)) {
        printHelp(parser);
        return ExitOk;
    }
    if (arguments.isEmpty()) {
        printError(Text::tr("no command given"));
        printError(Text::tr("see '%1 --help'").arg(CliName));
        return ExitUsage;
    }
    return arguments;
}

int runCommand(const QStringList& arguments)
{
    const QString command = arguments.first();
    if (command == u"inspect")
        return inspectCommand(arguments);
    if (command == u"dats")
        return datsCommand(arguments);
    if (command == u"list")
        return listCommand(arguments);
    if (command == u"extract")
        return extractCommand(arguments);
    if (command == u"pack")
        return packCommand(arguments);
    if (command == u"send")
        return sendCommand(arguments);
    printError(Text::tr("unknown command '%1'").arg(command));
    printError(Text::tr("see '%1 --help'").arg(CliName));
    return ExitUsage;
}
