// SPDX-License-Identifier: GPL-3.0-or-later
// A console's Ctrl+C, Ctrl+Break and closing as a Qt signal: the handler runs on a thread of
// the system's, which only posts it to the event loop.
#include "platform/StopSignals.h"

#include <QMutex>
#include <csignal>
#include <windows.h>

namespace {

QMutex listenerLock;
StopSignals* listener = nullptr; // the one that lives, if any

BOOL WINAPI noteControl(DWORD event)
{
    int signal = 0;
    switch (event) {
    case CTRL_C_EVENT:
        signal = SIGINT;
        break;
    case CTRL_BREAK_EVENT:
        signal = SIGBREAK;
        break;
    case CTRL_CLOSE_EVENT:
        signal = SIGTERM;
        break;
    default:
        return FALSE;
    }
    {
        const QMutexLocker locked(&listenerLock);
        if (!listener)
            return FALSE; // the system's default: the process ends
        StopSignals* target = listener;
        QMetaObject::invokeMethod(
            target, [target, signal] { emit target->received(signal); }, Qt::QueuedConnection);
    }
    // A closing console ends the process as soon as this returns; the event loop gets a few
    // seconds to leave the transfer run its way and say so in the log.
    if (event == CTRL_CLOSE_EVENT)
        Sleep(4000);
    return TRUE;
}

} // namespace

struct StopSignals::Handlers
{
    bool installed = false;
};

StopSignals::StopSignals(QObject* parent) : QObject(parent), handlers_(std::make_unique<Handlers>())
{
    const QMutexLocker locked(&listenerLock);
    if (listener)
        return;
    listener = this;
    handlers_->installed = SetConsoleCtrlHandler(noteControl, TRUE) != 0;
}

StopSignals::~StopSignals()
{
    const QMutexLocker locked(&listenerLock);
    if (listener != this)
        return;
    if (handlers_->installed)
        SetConsoleCtrlHandler(noteControl, FALSE);
    listener = nullptr;
}

QString StopSignals::name(int signal)
{
    switch (signal) {
    case SIGINT:
        return QStringLiteral("Ctrl+C");
    case SIGBREAK:
        return QStringLiteral("Ctrl+Break");
    case SIGTERM:
        return tr("the console's closing");
    }
    return tr("signal %1").arg(signal);
}
