// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/TransferRunner.h"

#include "core/BoxLines.h"
#include "core/transfer/OutputTail.h"
#include "platform/ProcessStart.h"

#include <QEventLoop>
#include <QTimer>

TransferRunner::TransferRunner(Setup setup, QObject* parent)
    : QObject(parent), setup_(std::move(setup))
{
}

// Starts the program in the plan's folder, reads its output as it arrives, and waits in a local
// event loop until the program finishes. If the program cannot start, returns NotStarted with the
// system's reason.
RunAttempt TransferRunner::run(const TransferPlan& plan, const TransferRun& run)
{
    QProcess process;
    process.setProgram(plan.program);
    process.setArguments(run.arguments);
    process.setWorkingDirectory(plan.folder);
    // With no descriptor given, the program reads the null device and sees end of input at once.
    if (setup_.input < 0)
        process.setStandardInputFile(QProcess::nullDevice());
    // The transfer program's window, if it has one, starts minimised.
    startMinimized(process);
    RunOutput output(setup_.channels);
    output.prepare(process);
    handStandardInput(process, setup_.input);
    OutputTail tail;
    connect(&output, &RunOutput::arrived, this,
            [this, &tail](QProcess::ProcessChannel channel, const QByteArray& bytes) {
                tail.append(bytes);
                if (setup_.passOn)
                    setup_.passOn(channel, bytes);
            });

    QEventLoop wait;
    connect(&process, &QProcess::finished, &wait, &QEventLoop::quit);
    process.start();
    // A timeout of -1 waits without limit.
    const bool started = process.waitForStarted(-1);
    output.started();
    if (!started)
        return {RunAttempt::NotStarted, {}, process.errorString(), {}};
    if (setup_.started)
        setup_.started(process.processId());
    // A hung program is ended on purpose: asked first, then made to.
    QTimer stopWatch;
    bool stopping = false;
    // The stopping flag makes terminate happen once. If the program is still running after
    // StopGraceMilliseconds (3000), it is killed.
    stopWatch.callOnTimeout([&] {
        if (stopping || !setup_.stopWanted || !setup_.stopWanted())
            return;
        stopping = true;
        process.terminate();
        QTimer::singleShot(StopGraceMilliseconds, &process, [&process] { process.kill(); });
    });
    stopWatch.start(100);
    // A program that already ended would never quit a loop started now, so exec is skipped.
    if (process.state() != QProcess::NotRunning)
        wait.exec();
    stopWatch.stop();
    output.drain();
    RunAttempt attempt;
    // The exit code means something only when the exit was not a crash.
    attempt.end.crashed = process.exitStatus() == QProcess::CrashExit;
    attempt.end.exitStatus = process.exitCode();
    attempt.end.lastLines = tail.lastLines(ReportedLines);
    // The log is read with cat too: what the program sent a terminal must not work on it.
    for (const QString& line : tail.lastLines(LoggedLines, LoggedLineLength))
        attempt.output.append(oneLine(line));
    return attempt;
}
