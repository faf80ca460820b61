/*
 * Opens a path for reading, accepts only regular files, and reads at absolute offsets. On Unix it
 * opens non-blocking, so a pipe or device cannot stall the open, and then checks with fstat the
 * descriptor it will go on to read. Elsewhere it checks the path with QFileInfo and then opens an
 * unbuffered QFile. Every failure is stored in `error_`, which isOpen tests, so a failed read also
 * closes the file to later reads.
 */
#include "RomFile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

RomFile::RomFile(const QString& path)
{
#ifdef Q_OS_UNIX
    // Checked on the open descriptor, so what is checked is what is read.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // fd_ stays -1 here, so the destructor has nothing to close.
    if (fd_ < 0) {
        error_ = qt_error_string(errno);
        return;
    }
    struct stat info
    {
    };
    if (::fstat(fd_, &info) != 0) {
        error_ = qt_error_string(errno);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        error_ = QStringLiteral("not a regular file");
        return;
    }
    length_ = info.st_size;
#else
    const QFileInfo info(path);
    if (!info.exists()) {
        error_ = QStringLiteral("no such file");
        return;
    }
    if (!info.isFile()) {
        error_ = QStringLiteral("not a regular file");
        return;
    }
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error_ = file_.errorString();
        return;
    }
    length_ = file_.size();
#endif
}

RomFile::~RomFile()
{
#ifdef Q_OS_UNIX
    // Also closes a descriptor left open when the constructor stopped after open, on an fstat
    // failure or a file that is not regular.
    if (fd_ >= 0)
        ::close(fd_);
#endif
}

// Only a hint to the kernel, and only on Linux; on other systems this does nothing.
void RomFile::expectSequentialRead()
{
#ifdef Q_OS_LINUX
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

// Loops because one read may return fewer bytes than asked; the total falls short only when a read
// reports end of file.
qint64 RomFile::readAt(char* into, qint64 length, qint64 offset)
{
    if (!isOpen())
        return -1;
    qint64 done = 0;
    while (done < length) {
#ifdef Q_OS_UNIX
        const ssize_t got = ::pread(fd_, into + done, size_t(length - done), offset + done);
        // A read interrupted by a signal is simply retried at the same position.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(qt_error_string(errno));
#else
        // Seeks before each read, so every pass starts at `offset + done` no matter where an
        // earlier read left the position.
        if (!file_.seek(offset + done))
            return fail(file_.errorString());
        const qint64 got = file_.read(into + done, length - done);
        if (got < 0)
            return fail(file_.errorString());
#endif
        // Zero bytes means end of file, so the partial count read so far is returned as success.
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// Returns -1 so that readAt can record the error and give its failure value in one statement.
qint64 RomFile::fail(const QString& error)
{
    error_ = error;
    return -1;
}
