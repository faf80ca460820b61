#include "Commands.h"
#include "card/Card.h"
#include "platform/FileNames.h"
#include "transfer/TransferPlan.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

int sendCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    prepareParser(
        parser, arguments.first(),
        QStringLiteral(
            "Sends an image to the flash card as the window does: runs the transfer program\n"
            "twice in the image's folder, first 'GBT -e', then 'GBT -l NAME' with the image's\n"
            "bare file name, and passes their output through. The second run follows the\n"
            "first whatever the first's exit status, as in the window.\n"
            "\n"
            "Exit status: 0 when both runs ended with 0; otherwise the status of the first\n"
            "run that failed, with a line on standard error naming it; 1 when the image or\n"
            "the program is missing or the program cannot be started; 2 on a usage error."));
    parser.addPositionalArgument(QStringLiteral("IMAGE"), QStringLiteral("The image to send."));
    const QCommandLineOption programOption(
        QStringLiteral("program"),
        QStringLiteral("The transfer program (default: %1 of the current folder, whatever its "
                       "case).")
            .arg(TransferProgramName),
        QStringLiteral("PATH"));
    parser.addOption(programOption);
    if (const std::optional<int> status = parse(parser, arguments))
        return *status;
    QString imagePath;
    if (const std::optional<int> status = takeOneImage(parser, arguments, imagePath))
        return *status;
    if (const std::optional<int> status = refuseStandardStream(
            arguments.first(), imagePath,
            QStringLiteral("the transfer program loads the image from a file by its name")))
        return *status;

    // Checked before the card is erased for nothing.
    const QFileInfo image(imagePath);
    if (!image.isFile()) {
        printError(QStringLiteral("no image %1").arg(imagePath));
        return ExitRefused;
    }
    QString program;
    if (parser.isSet(programOption)) {
        program = QFileInfo(parser.value(programOption)).absoluteFilePath();
    } else {
        program = findProgramCaseBlind(QDir::currentPath(), TransferProgramName);
        if (program.isEmpty()) {
            printError(
                QStringLiteral("the transfer program %1 is not in %2 (give it with "
                               "--program)")
                    .arg(TransferProgramName, QDir::toNativeSeparators(QDir::currentPath())));
            return ExitRefused;
        }
    }

    // Each run is told as it ends: its output has passed through meanwhile.
    int status = ExitOk;
    int step = 0;
    QString startError;
    const TransferOutcome outcome = carryOut(
        planTransfer(program, image.absolutePath(), image.fileName()),
        [&](const TransferPlan& plan, const TransferRun& run) -> RunAttempt {
            const QString what =
                QStringLiteral("step %1 (%2 %3)")
                    .arg(++step)
                    .arg(QFileInfo(plan.program).fileName(), run.arguments.join(u' '));
            QProcess process;
            process.setProgram(plan.program);
            process.setArguments(run.arguments);
            process.setWorkingDirectory(plan.folder);
            process.setProcessChannelMode(QProcess::ForwardedChannels);
            process.setInputChannelMode(QProcess::ForwardedInputChannel);
            std::fflush(stdout);
            process.start();
            if (!process.waitForStarted(-1)) {
                startError = QStringLiteral("%1 could not be started: %2")
                                 .arg(what, QDir::toNativeSeparators(plan.program) + ": " +
                                                process.errorString());
                return {RunAttempt::NotStarted, {}};
            }
            process.waitForFinished(-1);
            RunEnd end;
            end.crashed = process.exitStatus() == QProcess::CrashExit;
            end.exitStatus = process.exitCode();
            int runStatus = end.exitStatus;
            if (end.crashed) {
                printError(QStringLiteral("%1 failed: it crashed").arg(what));
                runStatus = ExitRefused;
            } else if (runStatus != 0) {
                printError(
                    QStringLiteral("%1 failed with exit status %2").arg(what).arg(runStatus));
            }
            if (status == ExitOk)
                status = runStatus;
            return {RunAttempt::Ended, end};
        },
        image.absolutePath(), program);
    if (outcome.stopped.isEmpty())
        return status;
    printError(startError.isEmpty() ? outcome.stopped : startError);
    return status != ExitOk ? status : int(ExitRefused);
}
