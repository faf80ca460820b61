// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/StartFolder.h"

#include "core/selection/ListedGames.h"
#include "platform/SafeFiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(StartFolder)
};

// The status of every refusal, as usual for a command line that cannot be followed.
constexpr int UsageError = 2;

// Ends with a newline, so every refusal writes it last.
QString tryHelp(const QString& name)
{
    return Text::tr("Try '%1 --help' for more information.").arg(name) + u'\n';
}

// A name that is not there at all, written as the game list names its files: a game gone
// missing rather than a folder.
bool isMissingGame(const QString& name)
{
    // A missing name that matches the listing patterns is reported below as a missing file. Any
    // other missing single name is taken as a folder and refused by whyNotEnterable.
    return !QFileInfo::exists(name) && QDir::match(listingPatterns(), QFileInfo(name).fileName());
}

} // namespace

// Parses, then answers help and version before looking at names. It then sorts the names into one
// folder or a list of files and refuses every mix. Only a folder changes state, because it is
// entered here. Files are turned into absolute paths.
std::optional<int> readStartArguments(const QStringList& arguments, QTextStream& out,
                                      QTextStream& err, StartArguments& given)
{
    const QString name = QCoreApplication::applicationName();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Text::tr("Packs Game Boy games into an image for a flash card and sends it."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        Text::tr("Open the demo card folder, laid out afresh, to try a round with no card at "
                 "hand."));
    parser.addOption(demo);
    parser.addPositionalArgument(
        Text::tr("folder"),
        Text::tr("The folder to start in, with the menu template and the transfer program "
                 "(the current folder if none is given); or game files to open in their "
                 "folder, selected."),
        Text::tr("[FOLDER | FILE...]"));

    // Unknown options and missing values end here with status 2. At this point the help and
    // version flags have not been acted on.
    if (!parser.parse(arguments)) {
        err << name << ": " << parser.errorText() << '\n' << tryHelp(name);
        return UsageError;
    }
    // Only Qt knows its own options' help; it prints it and ends the process.
    if (parser.isSet(QStringLiteral("help-all")))
        parser.process(arguments);
    if (parser.isSet(help)) {
        out << parser.helpText();
        return 0;
    }
    if (parser.isSet(version)) {
        out << name << ' ' << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }

    const QStringList names = parser.positionalArguments();
    given.demo = parser.isSet(demo);
    // --demo opens its own folder, so any name with it is refused.
    if (given.demo && !names.isEmpty()) {
        err << name << ": " << Text::tr("--demo takes no folder or file") << '\n' << tryHelp(name);
        return UsageError;
    }
    if (names.isEmpty())
        return std::nullopt;
    QStringList folders;
    for (const QString& name : names) {
        if (QFileInfo(name).isDir())
            folders.append(name);
    }
    // Existing folders are counted first, so "dorvel a b" with two folders names both in the
    // count.
    if (folders.size() > 1) {
        err << name << ": " << Text::tr("only one folder can be given, not %1").arg(folders.size())
            << '\n'
            << tryHelp(name);
        return UsageError;
    }
    // One existing folder next to any other name is refused, whether the other name is a file or
    // missing.
    if (!folders.isEmpty() && names.size() > 1) {
        err << name << ": " << Text::tr("give one folder or game files, not both") << '\n'
            << tryHelp(name);
        return UsageError;
    }
    // One name that is not a file is meant as the folder to start in.
    if (names.size() == 1 && !QFileInfo(names.first()).isFile() && !isMissingGame(names.first()))
        folders = names;

    // whyNotEnterable gives the first reason. When it finds none but enterFolder still fails, the
    // text becomes "Permission denied".
    if (!folders.isEmpty()) {
        const QString& folder = folders.first();
        QString reason = whyNotEnterable(folder);
        if (reason.isEmpty() && !enterFolder(folder))
            reason = Text::tr("Permission denied");
        if (!reason.isEmpty()) {
            err << name << ": "
                << Text::tr("cannot start in the folder \"%1\": %2")
                       .arg(QDir::toNativeSeparators(folder), reason)
                << '\n';
            return UsageError;
        }
        // After entering, the current path is the folder in absolute form. The window then starts
        // as if launched there.
        given.folder = QDir::currentPath();
        return std::nullopt;
    }
    // The first missing file stops the whole start with status 2. Existing paths are made absolute
    // against the current folder.
    for (const QString& file : names) {
        const QFileInfo info(file);
        if (!info.exists()) {
            err << name << ": "
                << Text::tr("cannot open \"%1\": No such file or directory")
                       .arg(QDir::toNativeSeparators(file))
                << '\n';
            return UsageError;
        }
        given.files.append(info.absoluteFilePath());
    }
    return std::nullopt;
}
