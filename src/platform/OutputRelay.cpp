// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OutputRelay.h"

#include "platform/ConsoleText.h"

#include <QByteArray>
#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(OutputRelay)
};

} // namespace

namespace OutputRelay {
namespace {

// A second or so of a chatty transfer program.
constexpr qsizetype MostWaiting = 1 << 20;

void writeOut(const QByteArray& bytes)
{
#ifdef Q_OS_UNIX
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t wrote = ::write(STDOUT_FILENO, data, size_t(left));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return; // gone or closed: the rest is dropped
        data += wrote;
        left -= wrote;
    }
#else
    writeBytes(stdout, bytes); // a failed write drops the rest, as above
#endif
}

struct Relay
{
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable written;
    QByteArray waiting;
    qint64 dropped = 0;
    bool writing = false;

    void run()
    {
        for (;;) {
            QByteArray bytes;
            {
                std::unique_lock lock(mutex);
                writing = false;
                written.notify_all();
                wake.wait(lock, [this] { return !waiting.isEmpty(); });
                bytes.swap(waiting);
                writing = true;
            }
            writeOut(bytes);
        }
    }
};

Relay* started = nullptr;

Relay& relay()
{
    // Never destroyed: its thread may sit in a write that never returns when the program ends.
    if (!started) {
#ifdef Q_OS_UNIX
        // Our output may be a pipe whose reader has gone: a failed write must not end the
        // program. The programs we start get the default back from QProcess.
        std::signal(SIGPIPE, SIG_IGN);
#endif
        started = new Relay;
        std::thread([relay = started] { relay->run(); }).detach();
    }
    return *started;
}

} // namespace

void passOn(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    Relay& r = relay();
    {
        const std::lock_guard lock(r.mutex);
        if (r.waiting.size() + bytes.size() > MostWaiting) {
            r.dropped += bytes.size();
            return;
        }
        if (r.dropped > 0) {
            r.waiting += '\n' +
                         Text::tr("[%1 bytes of output dropped: standard output was not read "
                                  "fast enough]")
                             .arg(r.dropped)
                             .toLocal8Bit() +
                         '\n';
            r.dropped = 0;
        }
        r.waiting.append(bytes);
    }
    r.wake.notify_one();
}

bool settle(int milliseconds)
{
    if (!started)
        return true;
    Relay& r = *started;
    std::unique_lock lock(r.mutex);
    return r.written.wait_for(lock, std::chrono::milliseconds(milliseconds),
                              [&] { return r.waiting.isEmpty() && !r.writing; });
}

} // namespace OutputRelay
