// SPDX-License-Identifier: GPL-3.0-or-later
// A program's output on Windows.
#include "platform/RunOutput.h"

// Here the process's own pipes serve: a write to a pipe without its reader fails without
// ending the writer.
struct RunOutput::Pipe
{
};

RunOutput::RunOutput(Channels channels, QObject* parent) : QObject(parent), channels_(channels) {}

RunOutput::~RunOutput() = default;

void RunOutput::prepare(QProcess& process)
{
    // Kept so that drain can read what the process left after it ended.
    process_ = &process;
    // In merged mode standard error joins standard output, so only the output signal needs
    // connecting.
    process.setProcessChannelMode(channels_ == Channels::Merged ? QProcess::MergedChannels
                                                                : QProcess::SeparateChannels);
    // Each signal hands on everything buffered so far, so chunks follow arrival and not line ends.
    connect(&process, &QProcess::readyReadStandardOutput, this,
            [this] { emit arrived(QProcess::StandardOutput, process_->readAllStandardOutput()); });
    if (channels_ == Channels::Separate) {
        connect(&process, &QProcess::readyReadStandardError, this, [this] {
            emit arrived(QProcess::StandardError, process_->readAllStandardError());
        });
    }
}

// QProcess reads its own pipes, so there are no write ends to close.
void RunOutput::started() {}

// Not used here; reading is driven by QProcess's signals.
bool RunOutput::readOn(Pipe&, qint64)
{
    return false;
}

void RunOutput::drain()
{
    // Before prepare no process is known, and nothing is read.
    if (!process_)
        return;
    if (const QByteArray out = process_->readAllStandardOutput(); !out.isEmpty())
        emit arrived(QProcess::StandardOutput, out);
    // Merged output has already come through standard output.
    if (channels_ == Channels::Merged)
        return;
    if (const QByteArray err = process_->readAllStandardError(); !err.isEmpty())
        emit arrived(QProcess::StandardError, err);
}
