// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessStart.h"

#include <QFile>
#include <QProcess>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

void prepareThreadEnds()
{
    // Threads end cleanly here.
}

// Signal 0 tests only whether the pid exists. On Linux, the process state in /proc then rules out
// one that has already ended.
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
        // The name in parentheses may itself hold ')' or spaces. So the state letter is taken two
        // bytes after the last ')', as in "12 (a) b) S".
        const qsizetype name = line.lastIndexOf(')');
        if (name >= 0 && name + 2 < line.size())
            return line[name + 2] != 'Z' && line[name + 2] != 'X';
    }
#endif
    // With no stat file, or with a line too short to hold a state, the kill test alone decides.
    return true;
}

long long readStandardInput(char* data, long long most)
{
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, data, size_t(most));
        // Only an interrupted read is retried. End of input and real errors go back to the caller
        // as 0 and -1.
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool writeAllTo(int descriptor, const char* data, long long size)
{
    while (size > 0) {
        const ssize_t wrote = ::write(descriptor, data, size_t(size));
        if (wrote < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure, so the loop cannot spin without progress.
        if (wrote <= 0)
            return false;
        data += wrote;
        size -= wrote;
    }
    return true;
}

int prepareSenderStreams()
{
    std::signal(SIGPIPE, SIG_IGN);
    // The copy lands above 0 to 2 and closes on exec, so the programs we start never inherit the
    // event stream.
    const int events = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    // Without a copy, events go out by descriptor 1 itself, which is then left as it is.
    if (events < 0)
        return STDOUT_FILENO;
    if (const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC); nowhere >= 0) {
        dup2(nowhere, STDOUT_FILENO);
        ::close(nowhere);
    }
    return events;
}

void keepFromChildren(long long descriptor)
{
    if (descriptor >= 0)
        fcntl(int(descriptor), F_SETFD, FD_CLOEXEC);
}

long long copyOfStandardInput()
{
    return fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
}

void closeDescriptor(long long descriptor)
{
    if (descriptor >= 0)
        ::close(int(descriptor));
}

void startInOwnSession(QProcess& process, long long input)
{
    process.setChildProcessModifier([input] {
        // This runs in the child between fork and exec. Clearing FD_CLOEXEC keeps `input` open
        // across exec.
        setsid();
        if (input >= 0)
            fcntl(int(input), F_SETFD, 0);
    });
}

void handStandardInput(QProcess& process, long long input)
{
    if (input < 0)
        return;
    // Any modifier set earlier, such as startInOwnSession's, is kept and runs after the dup2. So
    // both take effect whichever is called first.
    const auto before = process.childProcessModifier();
    process.setChildProcessModifier([input, before] {
        dup2(int(input), STDIN_FILENO);
        if (before)
            before();
    });
}

void startMinimized(QProcess&) {}
