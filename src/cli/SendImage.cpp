#include "Commands.h"
#include "card/Card.h"
#include "platform/FileNames.h"
#include "platform/SafeFiles.h"
#include "selection/SizeAccounting.h"
#include "transfer/TransferPlan.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

std::variant<int, SendRequest> readSendCommand(const QStringList& arguments)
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
            "Exit status: 0 when both runs ended with 0; 1 when a run failed (a line on\n"
            "standard error names each with its own status), when the image or the program\n"
            "is missing, or when the program cannot be started; 2 on a usage error only."));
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
    SendRequest request;
    if (const std::optional<int> status = takeOneImage(parser, arguments, request.image))
        return *status;
    if (parser.isSet(programOption))
        request.program = parser.value(programOption);
    return request;
}

int sendImage(const SendRequest& request)
{
    const QString& imagePath = request.image;
    // The folder as the system has it: one whose name is not UTF-8 stays so, for the plan to
    // refuse rather than run in another.
    const QFileInfo image(imagePath);
    const QString folder = image.isAbsolute()
                               ? image.path()
                               : QDir::cleanPath(workingFolder() + u'/' + image.path());
    // Checked before the card is erased for nothing.
    if (!fileLength(imagePath)) {
        printError(QStringLiteral("no image %1").arg(imagePath));
        return ExitRefused;
    }
    QString program;
    if (request.program) {
        program = QFileInfo(*request.program).absoluteFilePath();
    } else {
        program = findProgramCaseBlind(workingFolder(), TransferProgramName);
        if (program.isEmpty()) {
            printError(
                QStringLiteral("the transfer program %1 is not in %2 (give it with "
                               "--program)")
                    .arg(TransferProgramName, QDir::toNativeSeparators(workingFolder())));
            return ExitRefused;
        }
    }

    // Each run is told as it ends: its output has passed through meanwhile.
    int status = ExitOk;
    int step = 0;
    QString startError;
    const TransferOutcome outcome = carryOut(
        planTransfer(program, folder, image.fileName()),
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
            // The run's own status is told, never passed on: a transfer program that ends
            // with 2 must not read as a usage error of ours.
            if (end.crashed)
                printError(QStringLiteral("%1 failed: it crashed").arg(what));
            else if (end.exitStatus != 0)
                printError(
                    QStringLiteral("%1 failed with exit status %2").arg(what).arg(end.exitStatus));
            if (end.failed())
                status = ExitRefused;
            return {RunAttempt::Ended, end};
        },
        folder, program);
    if (outcome.stopped.isEmpty())
        return status;
    printError(startError.isEmpty() ? outcome.stopped : startError);
    return ExitRefused;
}

int sendCommand(const QStringList& arguments)
{
    const std::variant<int, SendRequest> request = readSendCommand(arguments);
    if (const int* status = std::get_if<int>(&request))
        return *status;
    return sendImage(std::get<SendRequest>(request));
}
