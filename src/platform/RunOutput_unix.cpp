// SPDX-License-Identifier: GPL-3.0-or-later
// Pipes of our own, read as their program writes, on POSIX systems.
#include "platform/RunOutput.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// How long a pipe rests after a read: a program printing thousands of lines a second then
// wakes us a few dozen times a second, not once a line.
constexpr int RestMilliseconds = 40;
// What one wake-up reads at most, so that a flood cannot hold up the window.
constexpr qint64 MostPerRead = 1 << 20;
// What is read of a pipe after its program has ended: something it left running may go on
// writing into it.
constexpr qint64 MostAfterTheEnd = 16 << 20;

} // namespace

namespace {

// Moves a pipe's end above the standard descriptors, where a program started with one of
// them closed may have been given it, so that handing both ends to 1 and 2 cannot mix them.
int aboveStandard(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

} // namespace

struct RunOutput::Pipe
{
    QProcess::ProcessChannel channel;
    int readEnd = -1;
    int writeEnd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer rest;

    void closeRead()
    {
        // Its own signal may be what brought us here.
        if (notifier) {
            notifier->setEnabled(false);
            notifier.release()->deleteLater();
        }
        rest.stop();
        if (readEnd >= 0)
            ::close(std::exchange(readEnd, -1));
    }
    void closeWrite()
    {
        if (writeEnd >= 0)
            ::close(std::exchange(writeEnd, -1));
    }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
};

RunOutput::RunOutput(Channels channels, QObject* parent) : QObject(parent), channels_(channels) {}

RunOutput::~RunOutput() = default;

void RunOutput::prepare(QProcess& process)
{
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    const QList<QProcess::ProcessChannel> wanted =
        channels_ == Channels::Merged ? QList{QProcess::StandardOutput}
                                      : QList{QProcess::StandardOutput, QProcess::StandardError};
    for (const QProcess::ProcessChannel channel : wanted) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            pipes_.clear();
            return;
        }
        auto pipe = std::make_unique<Pipe>();
        pipe->channel = channel;
        pipe->readEnd = aboveStandard(ends[0]);
        pipe->writeEnd = aboveStandard(ends[1]);
        if (pipe->readEnd < 0 || pipe->writeEnd < 0) {
            pipes_.clear();
            return;
        }
#ifdef F_SETPIPE_SZ
        // Room for a second or two of a chatty program while the window is busy elsewhere,
        // where the default 64 KiB would make it wait.
        fcntl(pipe->writeEnd, F_SETPIPE_SZ, 1 << 20);
#endif
        fcntl(pipe->readEnd, F_SETFL, fcntl(pipe->readEnd, F_GETFL) | O_NONBLOCK);
        pipes_.push_back(std::move(pipe));
    }
    const int out = pipes_.front()->writeEnd;
    const int err = pipes_.back()->writeEnd;
    process.setChildProcessModifier([out, err] {
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
    });
}

void RunOutput::started()
{
    for (const auto& pipe : pipes_) {
        pipe->closeWrite();
        Pipe* const p = pipe.get();
        p->notifier = std::make_unique<QSocketNotifier>(p->readEnd, QSocketNotifier::Read);
        connect(p->notifier.get(), &QSocketNotifier::activated, this,
                [this, p] { readOn(*p, MostPerRead); });
        p->rest.setSingleShot(true);
        p->rest.setInterval(RestMilliseconds);
        connect(&p->rest, &QTimer::timeout, this, [p] {
            if (p->notifier)
                p->notifier->setEnabled(true);
        });
    }
}

void RunOutput::readOn(Pipe& pipe, qint64 most)
{
    QByteArray bytes;
    bool ended = false;
    bool emptied = false;
    while (bytes.size() < most) {
        const qsizetype at = bytes.size();
        bytes.resize(at + 65536);
        const ssize_t got = ::read(pipe.readEnd, bytes.data() + at, 65536);
        bytes.resize(at + std::max<ssize_t>(got, 0));
        if (got > 0 || (got < 0 && errno == EINTR))
            continue;
        emptied = got < 0 && errno == EAGAIN;
        ended = !emptied;
        break;
    }
    if (ended) {
        pipe.closeRead();
    } else if (emptied && pipe.notifier) {
        // A pipe read to its bottom rests; one that holds more is read on at the next turn of
        // the event loop, so that a flood is not slowed down to our pace of waking.
        pipe.notifier->setEnabled(false);
        pipe.rest.start();
    }
    if (!bytes.isEmpty())
        emit arrived(pipe.channel, bytes);
}

void RunOutput::drain()
{
    for (const auto& pipe : pipes_) {
        if (pipe->readEnd >= 0)
            readOn(*pipe, MostAfterTheEnd);
        pipe->closeRead();
    }
}
