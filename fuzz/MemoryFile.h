// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <sys/mman.h>
#include <unistd.h>

// The fuzzer's input as a file the readers can open by name, kept in memory: nothing touches
// the disk however many inputs run.
class MemoryFile
{
public:
    explicit MemoryFile(const QByteArray& content) : fd_(memfd_create("fuzz-input", MFD_CLOEXEC))
    {
        for (qsizetype done = 0; fd_ >= 0 && done < content.size();) {
            const ssize_t wrote =
                ::write(fd_, content.constData() + done, size_t(content.size() - done));
            if (wrote <= 0)
                break;
            done += wrote;
        }
    }
    ~MemoryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Opening this path opens the file afresh, from its start.
    QString path() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }

private:
    int fd_;
};
