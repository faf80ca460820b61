// SPDX-License-Identifier: GPL-3.0-or-later
// A program's output on POSIX systems, spooled through a file that has no name.
#include "platform/RunOutput.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// How long the spool rests after it was read to its end: a program printing thousands of
// lines a second then wakes us a few dozen times a second, not once a line.
constexpr int RestMilliseconds = 40;
// What one wake-up reads at most, so that a flood cannot hold up the window.
constexpr qint64 MostPerRead = 1 << 20;
// What is read after the program has ended: something it left running may go on writing.
constexpr qint64 MostAfterTheEnd = 16 << 20;
// Read bytes are given back to the disk in pieces this large.
constexpr qint64 FreedAtOnce = 8 << 20;

// Moves a descriptor above the standard ones, where a program started with one of them closed
// may have been given it, so that handing both ends to 1 and 2 cannot mix them.
int aboveStandard(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

} // namespace

// A pipe would end the program with SIGPIPE once its reader is gone, and a sender killed
// mid-load would take the load with it; a file takes whatever is written, whoever reads.
struct RunOutput::Pipe
{
    QProcess::ProcessChannel channel;
    int readEnd = -1;
    int writeEnd = -1;
    qint64 offset = 0; // what has been read
    qint64 freed = 0;  // what has been given back to the disk
    QTimer rest;

    void closeRead()
    {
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
        QByteArray name = QFile::encodeName(QDir::tempPath()) + "/.dorvel-output.XXXXXX";
        const int made = mkostemp(name.data(), O_CLOEXEC);
        if (made < 0) {
            pipes_.clear();
            return;
        }
        auto pipe = std::make_unique<Pipe>();
        pipe->channel = channel;
        pipe->readEnd = aboveStandard(made);
        pipe->writeEnd = aboveStandard(::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC));
        ::unlink(name.constData()); // gone with its last descriptor, whoever holds it
        if (pipe->readEnd < 0 || pipe->writeEnd < 0) {
            pipes_.clear();
            return;
        }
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
        p->rest.setSingleShot(true);
        connect(&p->rest, &QTimer::timeout, this, [this, p] {
            // One that holds more is read on at the next turn of the event loop, so that a
            // flood is not slowed down to our pace of waking.
            const bool more = readOn(*p, MostPerRead);
            if (p->readEnd >= 0)
                p->rest.start(more ? 0 : RestMilliseconds);
        });
        p->rest.start(RestMilliseconds);
    }
}

bool RunOutput::readOn(Pipe& pipe, qint64 most)
{
    if (pipe.readEnd < 0)
        return false;
    QByteArray bytes;
    bool more = false;
    while (bytes.size() < most) {
        const qsizetype at = bytes.size();
        bytes.resize(at + 65536);
        const ssize_t got = ::pread(pipe.readEnd, bytes.data() + at, 65536, pipe.offset);
        bytes.resize(at + std::max<ssize_t>(got, 0));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        pipe.offset += got;
        more = bytes.size() >= most;
    }
#ifdef FALLOC_FL_PUNCH_HOLE
    // A flood read is a flood given back: the spool holds little more than what is unread.
    if (pipe.offset - pipe.freed >= FreedAtOnce) {
        const qint64 upTo = pipe.offset / 4096 * 4096;
        if (fallocate(pipe.readEnd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, off_t(upTo)) ==
            0)
            pipe.freed = upTo;
    }
#endif
    if (!bytes.isEmpty())
        emit arrived(pipe.channel, bytes);
    return more;
}

void RunOutput::drain()
{
    for (const auto& pipe : pipes_) {
        pipe->rest.stop();
        readOn(*pipe, MostAfterTheEnd);
        pipe->closeRead();
    }
}
