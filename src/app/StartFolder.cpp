// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartFolder.h"

#include "platform/SafeFiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

// The status of every refusal, as usual for a command line that cannot be followed.
constexpr int UsageError = 2;

} // namespace

// Reads the options, then splits the positional names into folders and files: one folder is
// entered, and files are collected as absolute paths into given.files. A status is returned for
// help, version or any refusal, and nullopt when the window should open.
std::optional<int> enterStartFolder(const QStringList& arguments, QTextStream& out,
                                    QTextStream& err, StartArguments& given)
{
    const QString name = QCoreApplication::applicationName();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Packs Game Boy games into an image for a flash card and sends it."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("folder"),
        QStringLiteral("The folder to start in, with the menu template and the transfer program "
                       "(the current folder if none is given); or game files to open in their "
                       "folder, selected."),
        QStringLiteral("[FOLDER | FILE...]"));

    // parse() rather than process(), so a wrong option is told on err with status 2 instead of Qt
    // ending the process itself.
    if (!parser.parse(arguments)) {
        err << name << ": " << parser.errorText() << '\n'
            << "Try '" << name << " --help' for more information.\n";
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

    // With no names the process stays where it is and given is left untouched.
    const QStringList names = parser.positionalArguments();
    if (names.isEmpty())
        return std::nullopt;
    QStringList folders;
    // Inside this loop, name is the argument, not the application name.
    for (const QString& name : names) {
        if (QFileInfo(name).isDir())
            folders.append(name);
    }
    // For example, "dorvel a b" with two existing folders is refused as "only one folder can be
    // given, not 2".
    if (folders.size() > 1) {
        err << name << ": only one folder can be given, not " << folders.size() << '\n'
            << "Try '" << name << " --help' for more information.\n";
        return UsageError;
    }
    // One folder together with any other name is refused, whether or not the other name exists.
    if (!folders.isEmpty() && names.size() > 1) {
        err << name << ": give one folder or game files, not both\n"
            << "Try '" << name << " --help' for more information.\n";
        return UsageError;
    }
    // One name that is not a file is meant as the folder to start in.
    if (names.size() == 1 && !QFileInfo(names.first()).isFile())
        folders = names;

    // An empty reason means the folder looks enterable; if entering still fails, the refusal says
    // "Permission denied".
    if (!folders.isEmpty()) {
        const QString& folder = folders.first();
        QString reason = whyNotEnterable(folder);
        if (reason.isEmpty() && !enterFolder(folder))
            reason = QStringLiteral("Permission denied");
        if (!reason.isEmpty()) {
            err << name << ": cannot start in the folder \"" << QDir::toNativeSeparators(folder)
                << "\": " << reason << '\n';
            return UsageError;
        }
        // The current path after entering, which is the folder's absolute form.
        given.folder = QDir::currentPath();
        return std::nullopt;
    }
    // The first name that does not exist ends the start with status 2, so no window opens on a
    // partial list.
    for (const QString& file : names) {
        const QFileInfo info(file);
        if (!info.exists()) {
            err << name << ": cannot open \"" << QDir::toNativeSeparators(file)
                << "\": No such file or directory\n";
            return UsageError;
        }
        // Stored as absolute paths, resolved against the folder that is current now.
        given.files.append(info.absoluteFilePath());
    }
    return std::nullopt;
}
