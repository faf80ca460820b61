// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileFault.h"
#include "platform/FileNames.h"

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QFile;

// A file read from its start. Opening never blocks, and anything but a regular file is
// refused on the opened descriptor, so a named pipe swapped in after a check cannot hang us.
class InputFile
{
public:
    InputFile();
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool open(const QString& path);
    qint64 size() const;
    // Fills `data` with exactly `length` bytes from the present position.
    bool read(char* data, qint64 length);
    bool seek(qint64 offset);
    // Reads up to `length` bytes from `offset`: fewer only at the end of the file, -1 on error.
    qint64 readAt(char* data, qint64 length, qint64 offset);
    // Tells the system the file will be read from start to end, once.
    void expectSequentialRead();
    // Reads from `offset` to the end, in chunks of up to `chunkBytes`, handing each to `take`,
    // which stops the reading by returning false. False when a read failed (see fault()).
    bool readThrough(qint64 offset, qint64 chunkBytes,
                     const std::function<bool(QByteArrayView)>& take);
    // Whether `path` names this very file, through links or under another name.
    bool isSameFileAs(const QString& path) const;
    // What tells a change of the file (see fileStamp): as it was opened where the system says
    // so with the opening (Linux), else as it is now.
    std::optional<FileStamp> stamp() const;

    const FileFault& fault() const { return fault_; }

private:
    friend class OutputFile;
    struct Handle;
    std::unique_ptr<Handle> handle_;
    FileFault fault_;
};

// A file that appears at its path only whole, by commit(), and flushed to disk unless commit()
// is told it need not be; until then, and after any failure, an earlier file there stays
// exactly as it was and nothing else is left. The path may name nothing yet, a regular file,
// or a link to one (the file it points to is replaced and the link kept, as cp does); anything
// else is refused before a byte is written.
class OutputFile
{
public:
    OutputFile();
    ~OutputFile(); // discards what was written unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // What becomes of a file already at the path: replaced at commit, or refused (at open,
    // and again at commit, should one have appeared meanwhile). A file the program alone keeps
    // (a cache's) is replaced without following a link there: the link itself is replaced, and
    // whatever it points to is never written.
    enum class Existing { Replace, Refuse, ReplaceWithoutFollowing };

    bool open(const QString& path, Existing existing = Existing::Replace);
    bool write(const char* data, qint64 length);
    // Copies up to `length` bytes from the source's present position inside the kernel, where
    // it can; returns how many it copied. Whatever is left, or went wrong, is for write().
    qint64 copyFast(InputFile& source, qint64 length);
    // Whether the disk must hold the file before it takes the path. Only a file that checks its
    // own bytes when read, and can be made again, may skip that wait.
    enum class Flush { ToDisk, Skip };
    bool commit(Flush flush = Flush::ToDisk);

    const FileFault& fault() const { return fault_; }

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    FileFault fault_;
};

// Makes a write past the process's file size limit fail like a full disk instead of killing
// the process. Call once at start.
void ignoreFileSizeLimitSignal();

// Opens `file` at `path` to append to, made if missing, unbuffered; only a regular file, and
// without waiting on a named pipe swapped in for it. Why not, where it cannot be.
std::optional<QString> openToAppend(QFile& file, const QString& path);

#ifdef Q_OS_WIN
// Makes the next `attempts` replaces or moves at a commit fail as if another program held the
// file for a moment, as a virus scanner does: the tests' way to meet one.
void simulateHeldTarget(int attempts);
#endif

// Opens /dev/null on whichever of standard input, output and error the program was started
// without. Otherwise the next file, pipe or display connection opened takes that number, and
// what is meant for the terminal goes into it. Call first thing, before anything is opened.
void ensureStandardDescriptors();

// Paths asked of the system under their exact bytes (see decodeFileName).

// Why `path` cannot be listed and entered as a folder, in the system's words ("No such file
// or directory", "Not a directory", "Permission denied", "File name too long"); empty when
// it can.
QString whyNotEnterable(const QString& path);
// Whether `path` is a folder, links followed.
bool isFolder(const QString& path);
// Makes `path` the process's current folder; false when it cannot be entered.
bool enterFolder(const QString& path);
// The process's current folder; empty when it is gone or too long to name.
QString workingFolder();
