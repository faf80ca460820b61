// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/Card.h"
#include "card/Placement.h"
#include "core/rom/CartridgeCodes.h"
#include "core/rom/DatCatalogue.h"
#include "platform/FileFault.h"

#include <QCommandLineParser>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <functional>
#include <optional>
#include <variant>

struct ImageContents;

// The exit statuses every subcommand shares.
enum ExitStatus { ExitOk = 0, ExitRefused = 1, ExitUsage = 2 };

inline const QString CliName = QStringLiteral("dorvel-cli");

// The command line without the program's name: the command and what follows it, or the
// status to end with at once (help, version, a usage error), having said why.
std::variant<int, QStringList> readCommandLine(const QStringList& given);
// Runs the command the arguments name and returns the exit status.
int runCommand(const QStringList& arguments);

// Each takes the arguments from the subcommand's name on and returns the exit status.
int extractCommand(const QStringList& arguments);
int inspectCommand(const QStringList& arguments);
int datsCommand(const QStringList& arguments);
int listCommand(const QStringList& arguments);
int packCommand(const QStringList& arguments);
int sendCommand(const QStringList& arguments);

// The two commands that change something, read apart from what they do, so that reading
// them can be tried on any input: a request, or the status to end with at once.
struct PackRequest
{
    QStringList games;
    QString target;
    Card card = Card::Mbit16;
    QString templatePath; // empty: the current folder's
    QStringList dats;     // given with --dat
    bool force = false;
    bool sizeCheck = true;
    bool dryRun = false; // -o may then be left out
    bool quiet = false;  // no notes
    Layout layout = Layout::Card;
};
std::variant<int, PackRequest> readPackCommand(const QStringList& arguments);
int packImage(const PackRequest& request);

struct SendRequest
{
    QString image;
    std::optional<QString> program; // the current folder's when not given
    Card card = Card::Mbit16;       // what the image is checked against before the erase
    QString templatePath;           // empty: the current folder's, when there is one
    bool force = false;             // send whatever the check finds
};
std::variant<int, SendRequest> readSendCommand(const QStringList& arguments);
int sendImage(const SendRequest& request);

// Results go to standard output, messages to standard error.
void printOut(const QString& text);
void printError(const QString& text);

// A failure's words, asked for where they are told: in the reader's language on standard error,
// and as written in JSON, which a program reads whatever the language.
using FailureText = std::function<QString()>;

// Whether the command was given --json; its failures are then told on standard output too.
void tellFailuresAsJson(bool asked);

// Tells a failure on standard error and returns `status`. Under --json it is also one object on
// standard output, {"error": the words, "file": `file`, or null}, so that a script reading the
// output finds JSON whatever happened.
int fail(int status, const FailureText& text, const std::optional<QString>& file = std::nullopt);
// fail() for a menu template that cannot be read, as inspect and list tell it.
int failTemplate(const QString& templatePath, const FileFault& fault);

// The exit status to end with once the results are out: a write of them that failed (a full
// disk, a closed output) is told on standard error and never ends with 0.
int finishOutput(int status);

// "-" for a file: standard input where a command reads a file, standard output where it
// writes one.
inline const QString StandardStream = QStringLiteral("-");

// Refuses `name` as a usage error, saying `why`, when it is "-" where a command needs a real
// file; nullopt for any other name.
std::optional<int> refuseStandardStream(const QString& command, const QString& name,
                                        const FailureText& why);

// Standard input, read once and kept in a temporary file for commands that read by path.
class StandardInput
{
public:
    // The file's path; empty when standard input could not be read, with the reason in fault().
    QString path();
    // The path to read `name` from: the name itself, or for "-" the copy of standard input;
    // nullopt once it has said why standard input could not be read.
    std::optional<QString> pathFor(const QString& name);
    const std::optional<FileFault>& fault() const { return fault_; }

private:
    QTemporaryFile file_;
    bool read_ = false;
    std::optional<FileFault> fault_; // as "-", the name it was given by
};

// The parser's help, its usage line naming the program plainly.
void printHelp(const QCommandLineParser& parser);

// Sets up a subcommand's parser: its name as the first argument, so that the usage line reads
// "dorvel-cli pack ...", and --help.
void prepareParser(QCommandLineParser& parser, const QString& command, const QString& description);

// Parses; an exit status when the command ends here (help shown, or a usage error).
std::optional<int> parse(QCommandLineParser& parser, const QStringList& arguments);

// The one IMAGE a command takes, into `image`; an exit status when there is none or more.
std::optional<int> takeOneImage(const QCommandLineParser& parser, const QStringList& arguments,
                                QString& image);

// --card MBIT: 4 or 16, 16 unless given.
QCommandLineOption cardSizeOption();
// The card --card names, into `card`; an exit status when it names none.
std::optional<int> readCardSize(const QCommandLineParser& parser, const QStringList& arguments,
                                const QCommandLineOption& option, Card& card);

// Refuses the run as a usage error, with a pointer to the subcommand's help.
int usageError(const QString& command, const FailureText& message);

// The menu template: `given` when there is one, else the one of the current folder, found
// whatever the case of its name, else the one of the card folder the window remembers (said
// on standard error). Empty when none is there.
QString menuTemplatePath(const QString& given);

// The transfer program of the current folder, else that of the card folder the window
// remembers (said on standard error); empty when neither holds it.
QString transferProgramPath();

// --dat FILE, which adds a DAT file to those of the current folder and the system.
QCommandLineOption datOption();
// The DATs among `sources` that were given on the command line and could not be used: a
// command that was asked to check against them must not end as if it had.
QList<DatSource> unusedGivenDats(const QList<DatSource>& sources, const QStringList& given);

// The DAT files of the current folder and the system, then those `given` with --dat; a source
// that cannot be read is told on standard error, and the others still count.
DatCatalogue loadDats(const QStringList& given, QList<DatSource>* sources = nullptr);

// The DAT files loadDats reads: the current folder's, the system's, then those given.
QStringList datPaths(const QStringList& given);

// One line on standard error for every source that could not be read.
void tellDatFaults(const QList<DatSource>& sources);
// One game of an image, as list and pack --dry-run show it.
struct LayoutRow
{
    int number = 0; // the game's N in IMAGE#N, from 1
    qint64 offset = 0;
    qint64 length = 0;
    QString saves; // savesShortText
    QString title;
};

// The table of list and pack --dry-run: a header line, then offset, bank, length, saves, title;
// `numbered`, each row's number first.
QString layoutTable(const QList<LayoutRow>& rows, bool numbered = false);

// Refuses as a usage error a game named IMAGE#N (see ImageGames) whose image holds fewer than
// N games, naming how many it holds; nullopt when every name may be read.
std::optional<int> checkImageGameNumbers(const QString& command, const QStringList& names);

// Why list and extract refuse an image in which the walk found no game: "no game found in
// IMAGE: stopped at 0x008000: no Game Boy header at 0x008000".
QString noGameText(const QString& image, const ImageContents& contents);

// Saves, clock and rumble as JSON fields of `object`: "saves" {"kind", "bytes", "text"},
// "clock" and "rumble" true, false or null when the cartridge type is unknown.
void addFeatures(QJsonObject& object, const CartridgeFeatures& features);
