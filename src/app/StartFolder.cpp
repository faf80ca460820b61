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

std::optional<int> enterStartFolder(const QStringList& arguments, QTextStream& out,
                                    QTextStream& err)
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
                       "(the current folder if none is given)."),
        QStringLiteral("[FOLDER]"));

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

    const QStringList folders = parser.positionalArguments();
    if (folders.isEmpty())
        return std::nullopt;
    if (folders.size() > 1) {
        err << name << ": only one folder can be given, not " << folders.size() << '\n'
            << "Try '" << name << " --help' for more information.\n";
        return UsageError;
    }
    const QString& folder = folders.first();
    QString reason = whyNotEnterable(folder);
    if (reason.isEmpty() && !enterFolder(folder))
        reason = QStringLiteral("Permission denied");
    if (!reason.isEmpty()) {
        err << name << ": cannot start in the folder \"" << QDir::toNativeSeparators(folder)
            << "\": " << reason << '\n';
        return UsageError;
    }
    return std::nullopt;
}
