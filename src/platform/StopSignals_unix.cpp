// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT, SIGTERM and SIGHUP as a Qt signal, through a pipe a handler may write to.
#include "platform/StopSignals.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Each signal's earlier action is kept at the same index in Handlers::earlier, so the destructor
// can put it back.
constexpr std::array Signals = {SIGINT, SIGTERM, SIGHUP};

// Where the handler leaves the signal's number: a write is all a handler may safely do.
int signalPipe = -1;

// Saves and restores errno, since the write may change it under the code the signal interrupted. A
// full pipe drops the byte instead of blocking, because the write end is non-blocking.
void noteSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t wrote = ::write(signalPipe, &number, 1);
    errno = saved;
}

} // namespace

struct StopSignals::Handlers
{
    int ends[2] = {-1, -1};
    std::array<struct sigaction, Signals.size()> earlier = {};
    std::unique_ptr<QSocketNotifier> notifier;
};

StopSignals::StopSignals(QObject* parent) : QObject(parent), handlers_(std::make_unique<Handlers>())
{
    Handlers& h = *handlers_;
    // Only one instance installs handlers: a second finds signalPipe set and does nothing, and its
    // destructor returns early because its ends stay at -1.
    if (signalPipe >= 0 || pipe2(h.ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    signalPipe = h.ends[1];
    h.notifier = std::make_unique<QSocketNotifier>(h.ends[0], QSocketNotifier::Read);
    connect(h.notifier.get(), &QSocketNotifier::activated, this, [this] {
        unsigned char number = 0;
        // Drains every queued number; the non-blocking read returns -1 once the pipe is empty.
        while (::read(handlers_->ends[0], &number, 1) == 1)
            emit received(number);
    });
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < Signals.size(); ++i)
        sigaction(Signals[i], &action, &h.earlier[i]);
}

StopSignals::~StopSignals()
{
    Handlers& h = *handlers_;
    if (h.ends[0] < 0)
        return;
    // The earlier handlers come back before the pipe closes, so no handler writes to a closed
    // descriptor.
    for (size_t i = 0; i < Signals.size(); ++i)
        sigaction(Signals[i], &h.earlier[i], nullptr);
    h.notifier.reset();
    signalPipe = -1;
    ::close(h.ends[0]);
    ::close(h.ends[1]);
}

QString StopSignals::name(int signal)
{
    switch (signal) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    }
    return tr("signal %1").arg(signal);
}
