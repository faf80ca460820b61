#pragma once

#include <QString>

#ifndef Q_OS_UNIX
#include <QFile>
#endif

// A file opened for reading that never blocks on a pipe or device: only regular files pass.
// A file listed a moment ago may be gone; that is an error like any other, never a crash.
class RomFile
{
public:
    explicit RomFile(const QString& path);
    ~RomFile();
    RomFile(const RomFile&) = delete;
    RomFile& operator=(const RomFile&) = delete;

    bool isOpen() const { return error_.isEmpty(); }
    // Why it could not be opened or read, in plain words.
    QString error() const { return error_; }
    qint64 length() const { return length_; }

    void expectSequentialRead();

    // Reads up to `length` bytes from `offset`; fewer only at the end of the file, -1 on error.
    qint64 readAt(char* into, qint64 length, qint64 offset);

private:
    qint64 fail(const QString& error);

#ifdef Q_OS_UNIX
    int fd_ = -1;
#else
    QFile file_;
#endif
    QString error_;
    qint64 length_ = 0;
};
