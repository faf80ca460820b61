// SPDX-License-Identifier: GPL-3.0-or-later
// dorvel-cli: the tool's work without the window, for scripts and machines without a desktop.
#include "cli/Commands.h"
#include "core/transfer/Sender.h"
#include "platform/FileNames.h"
#include "platform/ProcessStart.h"
#include "platform/SafeFiles.h"
#include "platform/Translations.h"
#include "platform/Wildcards.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    prepareThreadEnds();
    if (Sender::isAsked(argc, argv))
        return Sender::run(argc, argv);
    ensureStandardDescriptors();
    ignoreFileSizeLimitSignal();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(CliName);
    QCoreApplication::setApplicationVersion(QStringLiteral(DORVEL_VERSION));
    const Translations translations;

    // Names are kept as their bytes, whatever they are: a file is written under exactly the
    // name it was given. "*.gb" means the games on every system.
    const QStringList given = shellExpanded(commandLineArguments(argc, argv));
    const std::variant<int, QStringList> arguments = readCommandLine(given);
    if (const int* status = std::get_if<int>(&arguments))
        return finishOutput(*status);
    return finishOutput(runCommand(std::get<QStringList>(arguments)));
}
