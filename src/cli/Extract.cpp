// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "core/image/ExtractGames.h"
#include "core/rom/ImageContents.h"
#include "core/rom/ImageGames.h"
#include "platform/FileNames.h"
#include "platform/SafeFiles.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(Extract)
};

} // namespace

// The steps run in this order: options, the one IMAGE, the -d folder, the IMAGE#N number, standard
// input, the walk of the image, then one file per game. Each refusal returns its status before any
// game file is written.
int extractCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    prepareParser(
        parser, arguments.first(),
        Text::tr("Writes each game found in a pack image back out as a ROM file of its own, named\n"
                 "by its position and header title, .gbc when its colour flag asks for colour and\n"
                 ".gb otherwise: \"01 PUZZLE GARDEN.gb\". The games are found as list finds them,\n"
                 "by each one's ROM-size byte; nothing past the point where that walk stops is\n"
                 "written. Each file appears only when complete; a file already there is left\n"
                 "alone unless --force is given.\n"
                 "\n"
                 "Exit status: 0 when every game found was written, 1 when the image could not be\n"
                 "read, held no game, or a game could not be written, 2 on a usage error."));
    parser.addPositionalArgument(
        Text::tr("IMAGE"),
        Text::tr("A pack image; IMAGE#N for its N-th game alone; - for standard input."));
    const QCommandLineOption folderOption(
        {QStringLiteral("d"), QStringLiteral("directory")},
        Text::tr("The folder to write into, made if missing (default: the current one)."),
        Text::tr("FOLDER"), QStringLiteral("."));
    const QCommandLineOption force(QStringLiteral("force"),
                                   Text::tr("Replace files already there."));
    parser.addOptions({folderOption, force});
    if (const std::optional<int> status = parse(parser, arguments))
        return *status;
    QString imagePath;
    if (const std::optional<int> status = takeOneImage(parser, arguments, imagePath))
        return *status;
    const QString folder = parser.value(folderOption);
    // "-d ''" leaves the option empty, which names no folder to write into.
    if (folder.isEmpty())
        return usageError(arguments.first(), [] { return Text::tr("-d names no folder"); });
    if (const std::optional<int> status = refuseStandardStream(arguments.first(), folder, [] {
            return Text::tr("the games are written as files into a folder");
        }))
        return *status;
    // The number is checked on the name as given, while it still carries #N, so a number past the
    // image's game count is a usage error.
    if (const std::optional<int> status = checkImageGameNumbers(arguments.first(), {imagePath}))
        return *status;
    // IMAGE#N: that game alone, named as when the whole image is written out.
    int only = 0;
    // "pack.gb#2" becomes the image "pack.gb" with only = 2. Without #N, only stays 0, meaning
    // every game.
    if (const std::optional<ImageGameName> game = imageGameName(imagePath)) {
        imagePath = game->image;
        only = game->number;
    }
    StandardInput standardInput;
    // A "-" image is read from standard input into a temporary copy. nullopt means the reason has
    // already been told.
    const std::optional<QString> copy = standardInput.pathFor(imagePath);
    if (!copy)
        return ExitRefused;
    const QString& readPath = *copy;

    const ImageContents contents = readImageContents(readPath);
    InputFile image;
    // The games come from the walk in `contents`, their bytes from `image`. A fault stops the run
    // here only when no game was found before it, or when the file cannot be opened.
    if ((contents.games.isEmpty() && contents.fault) || !image.open(readPath)) {
        const FileFault& fault = contents.fault ? *contents.fault : image.fault();
        printError(Text::tr("cannot read %1: %2").arg(imagePath, fault.reason));
        return ExitRefused;
    }
    if (contents.games.isEmpty()) {
        printError(noGameText(imagePath, contents));
        return ExitRefused;
    }
    // The folder is made only once there is a game to write, so an unreadable or empty image
    // leaves no new folder.
    if (!QDir().mkpath(folder)) {
        printError(Text::tr("cannot make the folder %1").arg(folder));
        return ExitRefused;
    }

    bool allWritten = true;
    const qsizetype count = contents.games.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Numbers are 1-based, as in IMAGE#N. The other games are skipped, but `count` stays the
        // image's total, so a lone game gets the same name it would have among all of them.
        if (only > 0 && i + 1 != only)
            continue;
        const ImageGame& game = contents.games[i];
        const QString target = folderPrefix(folder) + extractedName(i + 1, count, game.header);
        if (const std::optional<FileFault> fault =
                extractGame(image, game, target, parser.isSet(force))) {
            allWritten = false;
            // The --force hint appears only when the target is already there and --force was not
            // given.
            const bool exists = QFileInfo::exists(target) && !parser.isSet(force);
            printError(Text::tr("not written: %1: %2%3")
                           .arg(target, fault->reason,
                                exists ? Text::tr(" (replace it with --force)") : QString()));
            continue;
        }
        // Each written file's path goes to standard output, one per line.
        printOut(target + u'\n');
    }
    // A game written at another length than it declares ends the walk early.
    if (contents.stop != WalkStop::End)
        printError(Text::tr("note: stopped at %1: %2; nothing past it was written")
                       .arg(hexOffset(contents.stoppedAt), stopReason(contents)));
    // This is a fault after some games were found: the files written stay, but the exit status is
    // 1.
    if (contents.fault) {
        printError(Text::tr("cannot read %1: %2").arg(imagePath, contents.fault->reason));
        return ExitRefused;
    }
    return allWritten ? ExitOk : ExitRefused;
}
