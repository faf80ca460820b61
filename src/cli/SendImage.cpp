#include "Commands.h"
#include "platform/FileNames.h"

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

    const QList<QStringList> runs = {{QStringLiteral("-e")},
                                     {QStringLiteral("-l"), image.fileName()}};
    int status = ExitOk;
    for (qsizetype step = 0; step < runs.size(); ++step) {
        const QString what = QStringLiteral("step %1 (%2 %3)")
                                 .arg(step + 1)
                                 .arg(QFileInfo(program).fileName(), runs[step].join(u' '));
        QProcess run;
        run.setProgram(program);
        run.setArguments(runs[step]);
        run.setWorkingDirectory(image.absolutePath());
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.setInputChannelMode(QProcess::ForwardedInputChannel);
        std::fflush(stdout);
        run.start();
        if (!run.waitForStarted(-1)) {
            printError(
                QStringLiteral("%1 could not be started: %2")
                    .arg(what, QDir::toNativeSeparators(program) + ": " + run.errorString()));
            return status != ExitOk ? status : int(ExitRefused);
        }
        run.waitForFinished(-1);
        int runStatus = run.exitCode();
        if (run.exitStatus() == QProcess::CrashExit) {
            printError(QStringLiteral("%1 failed: it crashed").arg(what));
            runStatus = ExitRefused;
        } else if (runStatus != 0) {
            printError(QStringLiteral("%1 failed with exit status %2").arg(what).arg(runStatus));
        }
        if (status == ExitOk)
            status = runStatus;
    }
    return status;
}
