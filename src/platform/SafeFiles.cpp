#include "SafeFiles.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

#ifdef Q_OS_UNIX

#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// strerror_r comes in two kinds: the GNU one returns the text, the POSIX one fills the buffer.
[[maybe_unused]] const char* reasonText(const char* text, const char*)
{
    return text;
}
[[maybe_unused]] const char* reasonText(int, const char* buffer)
{
    return buffer;
}

// Not strerror: the game list's header scan opens files on a thread of its own, and strerror
// may hand two threads one buffer.
QString systemReason(int error)
{
    char buffer[256] = {};
    return QString::fromLocal8Bit(reasonText(strerror_r(error, buffer, sizeof buffer), buffer));
}

// strerror has no words for these.
QString kindReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("Is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("Is a named pipe, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("Is a socket, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("Is a device, not a file");
    return QStringLiteral("Is not a regular file");
}

// ".NAME.XXXXXX": the dot keeps a leftover out of every list of images and games.
QByteArray hiddenName(const QByteArray& name)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray hidden = '.' + name.left(240) + '.';
    for (int i = 0; i < 6; ++i)
        hidden += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return hidden;
}

// Tries fresh hidden names until `create` stops meeting an existing file. `hidden` is left
// empty unless `create` made it, so a failure never removes someone else's file.
template <typename Create>
bool createHidden(const QByteArray& name, QByteArray& hidden, Create create)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        hidden = hiddenName(name);
        if (create(hidden))
            return true;
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    hidden.clear();
    errno = error;
    return false;
}

} // namespace

struct InputFile::Handle
{
    QString path;
    int fd = -1;
    struct stat status = {};
};

InputFile::InputFile() : handle_(std::make_unique<Handle>()) {}

InputFile::~InputFile()
{
    if (handle_->fd >= 0)
        ::close(handle_->fd);
}

bool InputFile::open(const QString& path)
{
    Handle& h = *handle_;
    h.path = path;
    // O_NONBLOCK only matters for what we refuse below; a regular file reads the same with it.
    h.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (h.fd < 0) {
        fault_ = {path, systemReason(errno)};
        return false;
    }
    const bool measured = fstat(h.fd, &h.status) == 0;
    if (measured && S_ISREG(h.status.st_mode))
        return true;
    fault_ = {path, measured ? kindReason(h.status.st_mode) : systemReason(errno)};
    ::close(std::exchange(h.fd, -1));
    return false;
}

qint64 InputFile::size() const
{
    return handle_->status.st_size;
}

bool InputFile::read(char* data, qint64 length)
{
    while (length > 0) {
        const ssize_t got = ::read(handle_->fd, data, size_t(length));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            fault_ = {handle_->path, got < 0 ? systemReason(errno)
                                             : QStringLiteral("Got shorter while it was read")};
            return false;
        }
        data += got;
        length -= got;
    }
    return true;
}

bool InputFile::seek(qint64 offset)
{
    if (lseek(handle_->fd, off_t(offset), SEEK_SET) < 0) {
        fault_ = {handle_->path, systemReason(errno)};
        return false;
    }
    return true;
}

qint64 InputFile::readAt(char* data, qint64 length, qint64 offset)
{
    qint64 done = 0;
    while (done < length) {
        const ssize_t got =
            ::pread(handle_->fd, data + done, size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            fault_ = {handle_->path, systemReason(errno)};
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void InputFile::expectSequentialRead()
{
#ifdef Q_OS_LINUX
    ::posix_fadvise(handle_->fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

bool InputFile::isSameFileAs(const QString& path) const
{
    struct stat other = {};
    return stat(QFile::encodeName(path).constData(), &other) == 0 &&
           other.st_dev == handle_->status.st_dev && other.st_ino == handle_->status.st_ino;
}

struct OutputFile::Handle
{
    QString path;
    int folder = -1;     // where the file and its temporary live
    QByteArray name;     // the file's name there, links followed
    int fd = -1;         // the temporary being written
    QByteArray tempName; // the temporary's name while it has one

    // Leaves the folder as it was before open().
    void discard()
    {
        if (fd >= 0)
            ::close(std::exchange(fd, -1));
        if (!tempName.isEmpty())
            unlinkat(folder, std::exchange(tempName, {}).constData(), 0);
        if (folder >= 0)
            ::close(std::exchange(folder, -1));
    }

    // Gives the unnamed temporary a hidden name, so that it can be renamed over the file.
    bool link()
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        return createHidden(name, tempName, [&](const QByteArray& hidden) {
            if (linkat(AT_FDCWD, self.constData(), folder, hidden.constData(), AT_SYMLINK_FOLLOW) ==
                0)
                return true;
            // Without /proc, the privileged way is the one left.
            return errno == ENOENT &&
                   linkat(fd, "", folder, hidden.constData(), AT_EMPTY_PATH) == 0;
        });
    }
};

OutputFile::OutputFile() : handle_(std::make_unique<Handle>()) {}

OutputFile::~OutputFile()
{
    handle_->discard();
}

bool OutputFile::open(const QString& path)
{
    Handle& h = *handle_;
    h.path = path;
    const auto fail = [&](const QString& reason) {
        fault_ = {path, reason};
        h.discard();
        return false;
    };

    QByteArray target = QFile::encodeName(path);
    struct stat status = {};
    const bool exists = lstat(target.constData(), &status) == 0;
    if (!exists && errno != ENOENT)
        return fail(systemReason(errno));
    if (exists && S_ISLNK(status.st_mode)) {
        // A link to nothing is refused rather than followed: creating a file wherever a stale
        // link points is more surprising than asking for another name.
        char* resolved = realpath(target.constData(), nullptr);
        if (!resolved)
            return fail(errno == ENOENT ? QStringLiteral("Links to a file that does not exist")
                                        : systemReason(errno));
        target = resolved;
        std::free(resolved);
        if (stat(target.constData(), &status) != 0)
            return fail(systemReason(errno));
    }
    if (exists && !S_ISREG(status.st_mode))
        return fail(kindReason(status.st_mode));

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder =
        slash < 0 ? QByteArray(".") : target.left(std::max<qsizetype>(slash, 1));
    h.name = target.mid(slash + 1);
    if (h.name.isEmpty())
        return fail(kindReason(S_IFDIR));
    h.folder = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (h.folder < 0) {
        fault_ = {QFile::decodeName(folder), systemReason(errno)};
        return false;
    }

    // A replaced file keeps its permissions; a new one gets what the umask allows.
    const mode_t mode = exists ? status.st_mode & 0777 : 0666;
#ifdef O_TMPFILE
    // Unnamed until it is whole, so a crash leaves nothing behind.
    h.fd = openat(h.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (h.fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return fail(systemReason(errno));
#endif
    if (h.fd < 0 && !createHidden(h.name, h.tempName, [&](const QByteArray& hidden) {
            h.fd =
                openat(h.folder, hidden.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            return h.fd >= 0;
        }))
        return fail(systemReason(errno));
    if (exists && fchmod(h.fd, mode) != 0)
        return fail(systemReason(errno));
    return true;
}

bool OutputFile::write(const char* data, qint64 length)
{
    while (length > 0) {
        const ssize_t done = ::write(handle_->fd, data, size_t(length));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0) {
            fault_ = {handle_->path, systemReason(errno)};
            handle_->discard();
            return false;
        }
        data += done;
        length -= done;
    }
    return true;
}

qint64 OutputFile::copyFast(InputFile& source, qint64 length)
{
    qint64 copied = 0;
#ifdef Q_OS_LINUX
    while (copied < length) {
        const ssize_t done = ::copy_file_range(source.handle_->fd, nullptr, handle_->fd, nullptr,
                                               size_t(length - copied), 0);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            break; // not here (another file system, an old kernel) or a fault write() will name
        copied += done;
    }
#else
    Q_UNUSED(source);
    Q_UNUSED(length);
#endif
    return copied;
}

bool OutputFile::commit()
{
    Handle& h = *handle_;
    const auto fail = [&] {
        fault_ = {h.path, systemReason(errno)};
        h.discard();
        return false;
    };
    // A full share or a failing disk may only say so here; the earlier file must outlive that.
    if (fdatasync(h.fd) != 0)
        return fail();
    if (h.tempName.isEmpty() && !h.link())
        return fail();
    // The descriptor is gone even when close fails, so it is not closed again.
    if (::close(std::exchange(h.fd, -1)) != 0)
        return fail();
    if (renameat(h.folder, h.tempName.constData(), h.folder, h.name.constData()) != 0)
        return fail();
    h.tempName.clear();
    // The file is whole under either name by now, and a rename cannot be taken back, so a
    // folder that cannot be flushed (some file systems refuse) does not fail the write.
    fsync(h.folder);
    h.discard();
    return true;
}

void ignoreFileSizeLimitSignal()
{
    signal(SIGXFSZ, SIG_IGN);
}

#else // Windows: no named pipes or devices among files, and QSaveFile checks its commit there.

#include <QSaveFile>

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
        fault_ = {path, QStringLiteral("Is a folder, not a file")};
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
                                   : QStringLiteral("Got shorter while it was read")};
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

bool InputFile::isSameFileAs(const QString& path) const
{
    const QString other = QFileInfo(path).canonicalFilePath();
    return !other.isEmpty() && other == QFileInfo(handle_->file.fileName()).canonicalFilePath();
}

struct OutputFile::Handle
{
    QSaveFile file;
};

OutputFile::OutputFile() : handle_(std::make_unique<Handle>()) {}
OutputFile::~OutputFile() = default;

bool OutputFile::open(const QString& path)
{
    QSaveFile& file = handle_->file;
    file.setFileName(path);
    if (QFileInfo(path).isDir()) {
        fault_ = {path, QStringLiteral("Is a folder, not a file")};
        return false;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fault_ = {path, file.errorString()};
        return false;
    }
    return true;
}

bool OutputFile::write(const char* data, qint64 length)
{
    QSaveFile& file = handle_->file;
    if (file.write(data, length) == length)
        return true;
    fault_ = {file.fileName(), file.errorString()};
    file.cancelWriting();
    return false;
}

qint64 OutputFile::copyFast(InputFile&, qint64)
{
    return 0;
}

bool OutputFile::commit()
{
    QSaveFile& file = handle_->file;
    if (file.commit())
        return true;
    fault_ = {file.fileName(), file.errorString()};
    return false;
}

void ignoreFileSizeLimitSignal()
{
    // No such signal.
}

#endif
