// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessStart.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <sys/types.h>

void prepareThreadEnds()
{
    // Threads end cleanly here.
}

bool processRuns(long long pid)
{
    // EPERM: it runs, as another user's.
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
#ifdef Q_OS_LINUX
    // An orphan that ended is a zombie until someone reaps it, which not every first process
    // of a container does: it runs no more.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.read(4096);
        const qsizetype name = line.lastIndexOf(')');
        if (name >= 0 && name + 2 < line.size())
            return line[name + 2] != 'Z' && line[name + 2] != 'X';
    }
#endif
    return true;
}
