// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/transfer/SendReport.h"
#include "core/transfer/TransferPlan.h"
#include "platform/RunOutput.h"

#include <QByteArrayView>
#include <QObject>
#include <functional>

// Runs one run of a transfer plan and waits for it in an event loop of its own. The run's output
// is read as it arrives: its end is kept for the report and the log, and each piece is passed
// on.
class TransferRunner : public QObject
{
    Q_OBJECT

public:
    using PassOn = std::function<void(QProcess::ProcessChannel channel, QByteArrayView bytes)>;

    struct Setup
    {
        RunOutput::Channels channels = RunOutput::Channels::Merged;
        qintptr input = -1; // a descriptor the run reads from; else it reads nothing
        PassOn passOn;
        std::function<void(qint64 pid)> started; // once the program runs
        std::function<bool()> stopWanted;        // asked a few times a second while it runs
    };

    // After a stop is wanted: how long the program may take to end when asked to, before it
    // is ended.
    static constexpr int StopGraceMilliseconds = 3000;

    // What is kept of a run's output: the lines a failure box shows, and the lines the log keeps,
    // each cut at a length.
    static constexpr int ReportedLines = 10;
    static constexpr int LoggedLines = 1000;
    static constexpr qsizetype LoggedLineLength = 500;

    explicit TransferRunner(Setup setup, QObject* parent = nullptr);

    RunAttempt run(const TransferPlan& plan, const TransferRun& run);

private:
    Setup setup_;
};
