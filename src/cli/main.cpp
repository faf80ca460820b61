// dorvel-cli: the tool's work without the window, for scripts and machines without a desktop.
#include "Commands.h"
#include "platform/SafeFiles.h"

#include <QCoreApplication>

namespace {

const QString Overview = QStringLiteral(
    "Inspects Game Boy ROMs and pack images, packs games into an image for the flash card, and\n"
    "sends an image to the card with the transfer program GBT.\n"
    "\n"
    "Commands:\n"
    "  inspect FILE...        the cartridge header of each file, with its verdict\n"
    "  dats                   the DAT files games are checked against\n"
    "  list IMAGE             the games inside a pack image\n"
    "  pack -o IMAGE GAME...  write a pack image from the menu template and the games\n"
    "  send IMAGE             send an image to the card: GBT -e, then GBT -l IMAGE\n"
    "\n"
    "'dorvel-cli COMMAND --help' tells a command's options and exit statuses.\n"
    "Results go to standard output, messages to standard error.");

int run(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Overview);
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("inspect, dats, list, pack or send."),
                                 QStringLiteral("COMMAND [ARGUMENTS...]"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // What follows the command is the command's own.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(app.arguments())) {
        printError(parser.errorText());
        printError(QStringLiteral("see '%1 --help'").arg(CliName));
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
        printError(QStringLiteral("no command given"));
        printError(QStringLiteral("see '%1 --help'").arg(CliName));
        return ExitUsage;
    }

    const QString command = arguments.first();
    if (command == u"inspect")
        return inspectCommand(arguments);
    if (command == u"dats")
        return datsCommand(arguments);
    if (command == u"list")
        return listCommand(arguments);
    if (command == u"pack")
        return packCommand(arguments);
    if (command == u"send")
        return sendCommand(arguments);
    printError(QStringLiteral("unknown command '%1'").arg(command));
    printError(QStringLiteral("see '%1 --help'").arg(CliName));
    return ExitUsage;
}

} // namespace

int main(int argc, char* argv[])
{
    ignoreFileSizeLimitSignal();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(CliName);
    QCoreApplication::setApplicationVersion(QStringLiteral(DORVEL_VERSION));
    return finishOutput(run(app));
}
