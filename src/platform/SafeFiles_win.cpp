// SPDX-License-Identifier: GPL-3.0-or-later
// Checked reads, all-or-nothing writes and the working folder on Windows, where there are no
// named pipes or devices among files.
#include "platform/BusyRetry.h"
#include "platform/FileNames.h"
#include "platform/SafeFiles.h"
#include "platform/SystemNames.h"
#include "platform/TemporaryNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <io.h>
#include <windows.h>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(SafeFiles)
};

// The system's own words for its error code.
QString systemReason(DWORD error)
{
    return qt_error_string(int(error));
}

QString lastReason()
{
    return systemReason(GetLastError());
}

std::wstring native(const QString& path)
{
    return systemPath(path);
}

// Replaces still to fail as if another program held the file, for the tests.
std::atomic<int> simulatedHolds = 0;

// What another program's open handle makes a rename, replace or delete fail with.
bool isHeld(SystemError error)
{
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_ACCESS_DENIED:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        return true;
    }
    return false;
}

SystemError retryWhileHeld(const std::function<bool()>& call)
{
    return retryWhileBusy([&]() -> SystemError { return call() ? 0 : SystemError(GetLastError()); },
                          isHeld, [](int milliseconds) { Sleep(DWORD(milliseconds)); });
}

// The replace or move of a commit, unless the tests hold the target.
bool putInPlace(const std::function<bool()>& call)
{
    if (simulatedHolds > 0) {
        --simulatedHolds;
        SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    }
    return call();
}

// What tells one file from every other, whatever name or link it is reached by.
struct FileIdentity
{
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info = {};
    if (file == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file, &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

std::optional<FileIdentity> identityOf(const QString& path)
{
    // Opened for its attributes alone, so a file someone holds open is still reached.
    const HANDLE file =
        CreateFileW(native(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const std::optional<FileIdentity> identity = identityOf(file);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return identity;
}

// ".NAME.XXXXXX", as on other systems: the dot keeps a leftover out of every list of images and
// games, and so does the hidden attribute the temporary is created with.
QString hiddenName(const QString& name)
{
    return u'.' + name.left(200) + u'.' + QString::fromLatin1(randomLetters());
}

} // namespace

struct InputFile::Handle
{
    QFile file;
};

InputFile::InputFile() : handle_(std::make_unique<Handle>()) {}
InputFile::~InputFile() = default;

bool InputFile::open(const QString& path)
{
    QFile& file = handle_->file;
    file.setFileName(path);
    if (QFileInfo(path).isDir()) {
        fault_ = {path, Text::tr("Is a folder, not a file")};
        return false;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        fault_ = {path, file.errorString()};
        return false;
    }
    return true;
}

qint64 InputFile::size() const
{
    return handle_->file.size();
}

bool InputFile::read(char* data, qint64 length)
{
    QFile& file = handle_->file;
    if (file.read(data, length) == length)
        return true;
    fault_ = {file.fileName(), file.error() != QFileDevice::NoError
                                   ? file.errorString()
                                   : Text::tr("Got shorter while it was read")};
    return false;
}

bool InputFile::seek(qint64 offset)
{
    QFile& file = handle_->file;
    if (file.seek(offset))
        return true;
    fault_ = {file.fileName(), file.errorString()};
    return false;
}

qint64 InputFile::readAt(char* data, qint64 length, qint64 offset)
{
    QFile& file = handle_->file;
    qint64 done = 0;
    while (done < length) {
        const qint64 got = file.seek(offset + done) ? file.read(data + done, length - done) : -1;
        if (got < 0) {
            fault_ = {file.fileName(), file.errorString()};
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void InputFile::expectSequentialRead() {}

std::optional<FileStamp> InputFile::stamp() const
{
    if (!handle_->file.isOpen())
        return std::nullopt;
    return fileStamp(handle_->file.fileName());
}

bool InputFile::isSameFileAs(const QString& path) const
{
    // Names are no guide here: they fold case, have short forms and may be hard links.
    const int fd = handle_->file.handle();
    const std::optional<FileIdentity> self =
        identityOf(fd < 0 ? INVALID_HANDLE_VALUE : HANDLE(_get_osfhandle(fd)));
    return self && self == identityOf(path);
}

struct OutputFile::Handle
{
    QString path;
    bool replace = true;
    QString temporary; // the hidden temporary's path while it exists
    HANDLE file = INVALID_HANDLE_VALUE;
    bool deletePending = false; // the file goes when its handle is closed

    // Leaves the folder as it was before open().
    void discard()
    {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(std::exchange(file, INVALID_HANDLE_VALUE));
        // A scanner may still look at what we wrote; it must not leave the temporary behind.
        if (!temporary.isEmpty()) {
            const std::wstring name = native(std::exchange(temporary, {}));
            retryWhileHeld([&] { return DeleteFileW(name.c_str()); });
        }
    }
};

OutputFile::OutputFile() : handle_(std::make_unique<Handle>()) {}

OutputFile::~OutputFile()
{
    handle_->discard();
}

bool OutputFile::open(const QString& path, Existing existing)
{
    Handle& h = *handle_;
    h.path = path;
    h.replace = existing != Existing::Refuse;
    const auto fail = [&](const QString& reason) {
        fault_ = {path, reason};
        h.discard();
        return false;
    };

    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    // The folder is to blame for its own absence, not the file that would be in it.
    if (!QFileInfo(folder).isDir()) {
        fault_ = {folder, systemReason(ERROR_PATH_NOT_FOUND)};
        return false;
    }
    if (target.isDir())
        return fail(Text::tr("Is a folder, not a file"));
    if (target.exists() && !h.replace)
        return fail(systemReason(ERROR_FILE_EXISTS));
    // Where a copy would be refused, so are we, before anything is written.
    if (target.exists() && !target.isWritable())
        return fail(systemReason(ERROR_ACCESS_DENIED));

    for (int attempt = 0; attempt < 100; ++attempt) {
        h.temporary = folderPrefix(folder) + hiddenName(target.fileName());
        h.file = CreateFileW(native(h.temporary).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (h.file != INVALID_HANDLE_VALUE) {
            // Gone with the last handle until the commit takes that back, as an O_TMPFILE is on
            // Linux: a write stopped by Ctrl+C or ended by the task manager leaves nothing.
            FILE_DISPOSITION_INFO gone = {};
            gone.DeleteFile = TRUE;
            h.deletePending =
                SetFileInformationByHandle(h.file, FileDispositionInfo, &gone, sizeof gone) != 0;
            return true;
        }
        const DWORD error = GetLastError();
        h.temporary.clear();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return fail(error == ERROR_ACCESS_DENIED
                            ? Text::tr("The folder \"%1\" is read-only (%2)")
                                  .arg(QFileInfo(folder).fileName(), systemReason(error))
                            : systemReason(error));
    }
    return fail(systemReason(ERROR_FILE_EXISTS));
}

bool OutputFile::write(const char* data, qint64 length)
{
    Handle& h = *handle_;
    while (length > 0) {
        DWORD done = 0;
        const DWORD piece = DWORD(std::min<qint64>(length, 1 << 30));
        if (!WriteFile(h.file, data, piece, &done, nullptr)) {
            fault_ = {h.path, lastReason()};
            h.discard();
            return false;
        }
        data += done;
        length -= done;
    }
    return true;
}

qint64 OutputFile::copyFast(InputFile&, qint64)
{
    return 0;
}

bool OutputFile::commit(Flush flush)
{
    Handle& h = *handle_;
    const auto fail = [&](SystemError error) {
        fault_ = {h.path, systemReason(error)};
        h.discard();
        return false;
    };
    // A full share or a failing card may only say so here; the earlier file must outlive that.
    if (flush == Flush::ToDisk && !FlushFileBuffers(h.file))
        return fail(GetLastError());
    // Whole now: it shows under the file's name like any other file, or it is no image of ours.
    FILE_BASIC_INFO basic = {};
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(h.file, FileBasicInfo, &basic, sizeof basic))
        return fail(GetLastError());
    FILE_DISPOSITION_INFO kept = {};
    kept.DeleteFile = FALSE;
    if (h.deletePending &&
        !SetFileInformationByHandle(h.file, FileDispositionInfo, &kept, sizeof kept))
        return fail(GetLastError());
    h.deletePending = false;
    if (!CloseHandle(std::exchange(h.file, INVALID_HANDLE_VALUE)))
        return fail(GetLastError());
    const std::wstring temporary = native(h.temporary);
    const std::wstring target = native(h.path);
    SystemError error = ERROR_FILE_NOT_FOUND;
    // What the earlier file carried beside its bytes stays: its ACL, its streams, its creation
    // time.
    if (h.replace) {
        error = retryWhileHeld([&] {
            return putInPlace([&] {
                return ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                    REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                                    nullptr, nullptr) != 0;
            });
        });
    }
    // No earlier file: a move makes it, and without the replace flag refuses one made since.
    if (error == ERROR_FILE_NOT_FOUND) {
        const DWORD flags = (flush == Flush::ToDisk ? MOVEFILE_WRITE_THROUGH : 0) |
                            (h.replace ? MOVEFILE_REPLACE_EXISTING : 0);
        error = retryWhileHeld([&] {
            return putInPlace(
                [&] { return MoveFileExW(temporary.c_str(), target.c_str(), flags) != 0; });
        });
    }
    if (error == ERROR_ALREADY_EXISTS)
        error = ERROR_FILE_EXISTS; // told in the same words as a refusal at the start
    if (error != 0 && isHeld(error)) {
        fault_ = {h.path, Text::tr("Is in use by another program (%1)").arg(systemReason(error))};
        h.discard();
        return false;
    }
    if (error != 0)
        return fail(error);
    h.temporary.clear();
    return true;
}

void simulateHeldTarget(int attempts)
{
    simulatedHolds = attempts;
}

std::optional<QString> openToAppend(QFile& file, const QString& path)
{
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return file.errorString();
    return std::nullopt;
}

void ignoreFileSizeLimitSignal()
{
    // No such signal.
}

void ensureStandardDescriptors()
{
    // A program without a console has none, and Windows does not hand their numbers out.
}

QString whyNotEnterable(const QString& path)
{
    // The system's own reason: a folder missing is not a name too long for it.
    const DWORD attributes =
        path.isEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(native(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = path.isEmpty() ? DWORD(ERROR_PATH_NOT_FOUND) : GetLastError();
        // A folder was looked for, not a file.
        return systemReason(error == ERROR_FILE_NOT_FOUND ? DWORD(ERROR_PATH_NOT_FOUND) : error);
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return systemReason(ERROR_DIRECTORY);
    if (!QFileInfo(path).isReadable())
        return systemReason(ERROR_ACCESS_DENIED);
    return {};
}

bool isFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}

bool enterFolder(const QString& path)
{
    return QDir::setCurrent(path);
}

QString workingFolder()
{
    return QDir::currentPath();
}
