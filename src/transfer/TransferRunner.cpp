// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransferRunner.h"

#include <QEventLoop>
#include <QPointer>
#include <memory>
#include <vector>

namespace {

// Runs still going when the program ends. They are never destroyed: destroying a QProcess
// kills its run, and a transfer cut off halfway leaves the card half-written.
std::vector<QProcess*>& abandonedRuns()
{
    static auto* runs = new std::vector<QProcess*>; // outlives every destructor at exit
    return *runs;
}

} // namespace

TransferRunner::TransferRunner(Setup setup, QObject* parent)
    : QObject(parent), setup_(std::move(setup))
{
}

QString TransferRunner::newestLine() const
{
    // value(0) gives an empty string while the run has printed nothing.
    return tail_.lastLines(1).value(0);
}

void TransferRunner::letGo()
{
    // The flag outlives this call, so a later run() returns LetGo at once without starting
    // anything.
    lettingGo_ = true;
    if (wait_)
        wait_->quit();
}

RunAttempt TransferRunner::run(const TransferPlan& plan, const TransferRun& run)
{
    if (lettingGo_)
        return {RunAttempt::LetGo, {}, {}, {}};
    auto process = std::make_unique<QProcess>();
    process->setProgram(plan.program);
    process->setArguments(run.arguments);
    process->setWorkingDirectory(plan.folder);
    if (setup_.forwardInput)
        process->setInputChannelMode(QProcess::ForwardedInputChannel);
    else
        process->setStandardInputFile(QProcess::nullDevice());
    if (setup_.prepare)
        setup_.prepare(*process);
    RunOutput output(setup_.channels);
    output.prepare(*process);
    // The tail is reset for each run, so its last lines belong to this run alone.
    tail_ = OutputTail();
    connect(&output, &RunOutput::arrived, this,
            [this](QProcess::ProcessChannel channel, const QByteArray& bytes) {
                tail_.append(bytes);
                if (setup_.passOn)
                    setup_.passOn(channel, bytes);
            });

    QEventLoop wait;
    connect(process.get(), &QProcess::finished, &wait, &QEventLoop::quit);
    // If the runner is destroyed while its run is being waited for, the nested loop ends instead
    // of waiting on an object that no longer exists.
    connect(this, &QObject::destroyed, &wait, &QEventLoop::quit);
    process->start();
    // With -1 this blocks until the start succeeds or fails, with no timeout. output.started() is
    // told either way.
    const bool started = process->waitForStarted(-1);
    output.started();
    if (!started)
        return {RunAttempt::NotStarted, {}, process->errorString(), {}};

    // exec() runs other events, which may delete this runner. The QPointer shows whether members
    // may still be touched afterwards.
    const QPointer<TransferRunner> self(this);
    wait_ = &wait;
    // A run that has already finished would already have emitted finished, and exec() would then
    // never return.
    if (process->state() != QProcess::NotRunning)
        wait.exec();
    if (self)
        wait_ = nullptr;

    // The wait also ends when the window goes away; the run then goes on alone.
    if (!self || lettingGo_ || process->state() != QProcess::NotRunning) {
        // A run still going is handed to abandonedRuns instead of being destroyed with the
        // unique_ptr. Its signals are cut so nothing reaches the local loop or output once they
        // are gone.
        if (process->state() != QProcess::NotRunning) {
            output.letGo();
            process->disconnect();
            abandonedRuns().push_back(process.release());
        }
        return {RunAttempt::LetGo, {}, {}, {}};
    }
    // Output still buffered is read before the tail lines are taken.
    output.drain();
    RunAttempt attempt;
    attempt.end.crashed = process->exitStatus() == QProcess::CrashExit;
    attempt.end.exitStatus = process->exitCode();
    attempt.end.lastLines = tail_.lastLines(ReportedLines);
    attempt.output = tail_.lastLines(LoggedLines, LoggedLineLength);
    return attempt;
}
