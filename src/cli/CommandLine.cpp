// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// The text --help prints above the usage line. It lists the six commands in the same order as the
// dispatch table below.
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

// Only options placed before the command belong to this parser. ParseAsPositionalArguments passes
// everything from the command on to the subcommand, so "dorvel-cli pack --help" reaches pack's own
// parser, while "dorvel-cli --help pack" prints this overview.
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
    // This is checked before --help, so when both come before the command, the version wins.
    if (parser.isSet(version)) {
        printOut(QStringLiteral("%1 %2\n").arg(CliName, QCoreApplication::applicationVersion()));
        return ExitOk;
    }
    const QStringList arguments = parser.positionalArguments();
    if (parser.isSet(help)) {
        printHelp(parser);
        return ExitOk;
    }
    // Options alone, or nothing at all, name no command, and that is a usage error rather than the
    // overview.
    if (arguments.isEmpty()) {
        printError(Text::tr("no command given"));
        printError(Text::tr("see '%1 --help'").arg(CliName));
        return ExitUsage;
    }
    // The list is never empty here and its first entry is the command name; runCommand relies on
    // this when it calls first().
    return arguments;
}

namespace {

// One entry of the dispatch table. run receives the whole argument list with the command's name
// still first, as every subcommand expects.
struct Command
{
    QStringView name;
    int (*run)(const QStringList& arguments);
};

// The dispatch and the hint for a mistyped name both walk this.
constexpr std::array commands{
    Command{QStringView(u"inspect"), inspectCommand},
    Command{QStringView(u"dats"), datsCommand},
    Command{QStringView(u"list"), listCommand},
    Command{QStringView(u"extract"), extractCommand},
    Command{QStringView(u"pack"), packCommand},
    Command{QStringView(u"send"), sendCommand},
};

// Edits from one text to the other, a swap of two neighbours counted as one: "lsit" is one
// slip of the fingers from "list".
qsizetype editDistance(QStringView from, QStringView to)
{
    // Three rows of the table: two back, one back, this one.
    QList<qsizetype> before(to.size() + 1), previous(to.size() + 1), row(to.size() + 1);
    // The row for the empty prefix of `from`: reaching j characters of `to` takes j insertions. An
    // empty `from` skips the loop below, so the result is to.size().
    for (qsizetype j = 0; j <= to.size(); ++j)
        previous[j] = j;
    for (qsizetype i = 1; i <= from.size(); ++i) {
        row[0] = i;
        for (qsizetype j = 1; j <= to.size(); ++j) {
            const bool same = from[i - 1] == to[j - 1];
            // The cheapest of a deletion, an insertion, or a substitution, where the substitution
            // is free when the two characters match.
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            // A transposition, priced from the row two back. For "lsit" against "list" at i = j =
            // 3, the 'i' and 's' are swapped, so the cell becomes before[1] + 1 = 0 + 1 = 1, which
            // is the whole distance.
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        // The three buffers rotate: the row two back is reused as scratch for the next pass. After
        // the last pass `previous` holds the final row, so the result is read from it.
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return previous[to.size()];
}

constexpr qsizetype MostEdits = 2;

// The command `typed` most likely meant: the one it begins, else the one nearest within MostEdits
// edits; empty when no single one is.
QStringView nearCommand(const QString& typed)
{
    // A prefix settles the match when exactly one command starts with it. Every first letter of
    // the six names does, since they all begin differently. An empty text matches all six and
    // falls through to the distance search.
    const Command* begun = nullptr;
    int begins = 0;
    for (const Command& command : commands) {
        if (command.name.startsWith(typed)) {
            begun = &command;
            ++begins;
        }
    }
    if (begins == 1)
        return begun->name;
    QStringView nearest;
    // Starting one above MostEdits means a command three or more edits away can never become the
    // answer.
    qsizetype least = MostEdits + 1;
    bool tied = false;
    for (const Command& command : commands) {
        const qsizetype distance = editDistance(typed, command.name);
        if (distance < least) {
            nearest = command.name;
            least = distance;
            tied = false;
        } else if (distance == least) {
            // A tie with the best distance so far makes the answer ambiguous; a strictly nearer
            // command found later clears the tie.
            tied = true;
        }
    }
    return tied ? QStringView() : nearest;
}

} // namespace

int runCommand(const QStringList& arguments)
{
    const QString command = arguments.first();
    // The match is exact and case-sensitive. A prefix runs nothing here and only feeds the hint.
    for (const Command& known : commands) {
        if (command == known.name)
            return known.run(arguments);
    }
    const QStringView meant = nearCommand(command);
    printError(meant.isEmpty()
                   ? Text::tr("unknown command '%1'").arg(command)
                   : Text::tr("unknown command '%1'; did you mean '%2'?").arg(command, meant));
    printError(Text::tr("see '%1 --help'").arg(CliName));
    return ExitUsage;
}
