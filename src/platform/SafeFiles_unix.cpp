// SPDX-License-Identifier: GPL-3.0-or-later
// Checked reads, all-or-nothing writes and the working folder on POSIX systems.
#include "platform/FileNames.h"
#include "platform/SafeFiles.h"
#include "platform/SystemNames.h"
#include "platform/TemporaryNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(SafeFiles)
};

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
        return Text::tr("Is a folder, not a file");
    if (S_ISFIFO(mode))
        return Text::tr("Is a named pipe, not a file");
    if (S_ISSOCK(mode))
        return Text::tr("Is a socket, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Text::tr("Is a device, not a file");
    return Text::tr("Is not a regular file");
}

// ".NAME.XXXXXX": the dot keeps a leftover out of every list of images and games. A long
// name is cut to leave room for the rest, never inside a character.
QByteArray hiddenName(const QByteArray& name)
{
    constexpr qsizetype MostKept = 240;
    qsizetype kept = std::min(name.size(), MostKept);
    // A UTF-8 character is at most four bytes: back up over at most three continuations.
    for (int step = 0; step < 3 && kept < name.size() && (uchar(name[kept]) & 0xC0) == 0x80; ++step)
        --kept;
    return '.' + name.left(kept) + '.' + randomLetters();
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

// Where the system refuses a new file in a folder because no one may write there.
bool refusesNewFiles(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// The folder by its own name, which the line telling the failure puts beside its path.
QString readOnlyFolderReason(const QByteArray& folder, int error)
{
    QString name = folder == "." ? workingFolder() : decodeFileName(folder);
    if (name.isEmpty())
        name = QStringLiteral(".");
    while (name.size() > 1 && name.endsWith(u'/'))
        name.chop(1);
    if (name.size() > 1)
        name = name.section(u'/', -1);
    return Text::tr("The folder \"%1\" is read-only (%2)").arg(name, systemReason(error));
}

// What cp keeps of a file it writes over, given to the file that replaces it: its owner
// and group as far as we may set them, its mode, its ACL and its extended attributes. A
// file system that cannot hold some of it (FAT has no owners, modes or attributes) takes
// the rest: the image is what matters.
void copyMetadata(int fd, const QByteArray& from, const struct stat& status)
{
    // The owner first: a change of owner clears the set-id bits that the mode then sets.
    if (fchown(fd, geteuid() == 0 ? status.st_uid : uid_t(-1), status.st_gid) != 0) {
        // Not ours to give; the file keeps our own.
    }
    static const char acl[] = "system.posix_acl_access";
    // An ACL the temporary took from its folder's default, which the old file did not have.
    if (getxattr(from.constData(), acl, nullptr, 0) < 0 && errno == ENODATA)
        fremovexattr(fd, acl);
    // With an ACL, the group bits of the mode are its mask; setting the ACL below puts back
    // what they stand for.
    fchmod(fd, status.st_mode & 07777);

    ssize_t listed = listxattr(from.constData(), nullptr, 0);
    std::vector<char> names(size_t(std::max<ssize_t>(listed, 0)));
    listed = names.empty() ? 0 : listxattr(from.constData(), names.data(), names.size());
    std::vector<char> value;
    for (ssize_t at = 0; at < listed; at += ssize_t(std::strlen(names.data() + at)) + 1) {
        const char* name = names.data() + at;
        const ssize_t length = getxattr(from.constData(), name, nullptr, 0);
        if (length < 0)
            continue;
        value.resize(size_t(length));
        const ssize_t got = getxattr(from.constData(), name, value.data(), value.size());
        if (got >= 0)
            fsetxattr(fd, name, value.data(), size_t(got), 0);
    }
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
    h.fd = ::open(encodeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
            fault_ = {handle_->path,
                      got < 0 ? systemReason(errno) : Text::tr("Got shorter while it was read")};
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

std::optional<FileStamp> InputFile::stamp() const
{
    if (handle_->fd < 0)
        return std::nullopt;
    return stampOf(handle_->status);
}

bool InputFile::isSameFileAs(const QString& path) const
{
    struct stat other = {};
    return stat(encodeFileName(path).constData(), &other) == 0 &&
           other.st_dev == handle_->status.st_dev && other.st_ino == handle_->status.st_ino;
}

struct OutputFile::Handle
{
    QString path;
    bool replace = true;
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

    // Gives the whole temporary the file's name, over an earlier file only when one may be
    // replaced.
    bool putInPlace()
    {
        if (replace)
            return renameat(folder, tempName.constData(), folder, name.constData()) == 0;
        if (renameat2(folder, tempName.constData(), folder, name.constData(), RENAME_NOREPLACE) ==
            0)
            return true;
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // A file system that cannot refuse in the rename: a hard link refuses as well.
        if (linkat(folder, tempName.constData(), folder, name.constData(), 0) == 0) {
            unlinkat(folder, tempName.constData(), 0);
            return true;
        }
        if (errno == EEXIST)
            return false;
        // Neither (vfat): look, then rename, and leave the moment between to chance.
        struct stat status = {};
        if (fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
            errno = EEXIST;
            return false;
        }
        return renameat(folder, tempName.constData(), folder, name.constData()) == 0;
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

    QByteArray target = encodeFileName(path);
    struct stat status = {};
    const bool exists = lstat(target.constData(), &status) == 0;
    if (!exists && errno != ENOENT)
        return fail(systemReason(errno));
    if (exists && !h.replace)
        return fail(systemReason(EEXIST));
    const bool linkItself =
        exists && S_ISLNK(status.st_mode) && existing == Existing::ReplaceWithoutFollowing;
    if (exists && S_ISLNK(status.st_mode) && !linkItself) {
        // A link to nothing is refused rather than followed: creating a file wherever a stale
        // link points is more surprising than asking for another name.
        char* resolved = realpath(target.constData(), nullptr);
        if (!resolved)
            return fail(errno == ENOENT ? Text::tr("Links to a file that does not exist")
                                        : systemReason(errno));
        target = resolved;
        std::free(resolved);
        if (stat(target.constData(), &status) != 0)
            return fail(systemReason(errno));
    }
    if (exists && !linkItself && !S_ISREG(status.st_mode))
        return fail(kindReason(status.st_mode));
    // Where cp, opening the file for writing, would be refused, so are we, before anything
    // is written; the rename alone would let us replace a file we may not write.
    if (exists && !linkItself && faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return fail(systemReason(errno));

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder =
        slash < 0 ? QByteArray(".") : target.left(std::max<qsizetype>(slash, 1));
    h.name = target.mid(slash + 1);
    if (h.name.isEmpty())
        return fail(kindReason(S_IFDIR));
    h.folder = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (h.folder < 0) {
        fault_ = {decodeFileName(folder), systemReason(errno)};
        return false;
    }
    const auto failToCreate = [&](int error) {
        return fail(refusesNewFiles(error) ? readOnlyFolderReason(folder, error)
                                           : systemReason(error));
    };

    // Until the old file's own are copied, no more than it allows, or what the umask allows. A
    // link replaced itself leaves nothing of its own to keep.
    const bool keeps = exists && !linkItself;
    const mode_t mode = keeps ? status.st_mode & 0777 : 0666;
#ifdef O_TMPFILE
    // Unnamed until it is whole, so a crash leaves nothing behind.
    h.fd = openat(h.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (h.fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return failToCreate(errno);
#endif
    if (h.fd < 0 && !createHidden(h.name, h.tempName, [&](const QByteArray& hidden) {
            h.fd =
                openat(h.folder, hidden.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            return h.fd >= 0;
        }))
        return failToCreate(errno);
    if (keeps)
        copyMetadata(h.fd, target, status);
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

bool OutputFile::commit(Flush flush)
{
    Handle& h = *handle_;
    const auto fail = [&] {
        fault_ = {h.path, systemReason(errno)};
        h.discard();
        return false;
    };
    // A full share or a failing disk may only say so here; the earlier file must outlive that.
    if (flush == Flush::ToDisk && fdatasync(h.fd) != 0)
        return fail();
    if (h.tempName.isEmpty() && !h.link())
        return fail();
    // The descriptor is gone even when close fails, so it is not closed again.
    if (::close(std::exchange(h.fd, -1)) != 0)
        return fail();
    if (!h.putInPlace())
        return fail();
    h.tempName.clear();
    // The file is whole under either name by now, and a rename cannot be taken back, so a
    // folder that cannot be flushed (some file systems refuse) does not fail the write.
    if (flush == Flush::ToDisk)
        fsync(h.folder);
    h.discard();
    return true;
}

std::optional<QString> openToAppend(QFile& file, const QString& path)
{
    // A named pipe swapped in after a look would hold an open without O_NONBLOCK.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return qt_error_string(errno);
    struct stat status = {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Text::tr("it is not a regular file");
    }
    file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
              QFileDevice::AutoCloseHandle);
    return std::nullopt;
}

void ignoreFileSizeLimitSignal()
{
    signal(SIGXFSZ, SIG_IGN);
}

void ensureStandardDescriptors()
{
    // Filled in order, so the lowest free descriptor /dev/null takes is the one missing.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            ::close(null);
        }
    }
}

QString whyNotEnterable(const QString& path)
{
    const QByteArray bytes = encodeFileName(path);
    struct stat status = {};
    if (stat(bytes.constData(), &status) != 0)
        return systemReason(errno);
    if (!S_ISDIR(status.st_mode))
        return systemReason(ENOTDIR);
    // Listing needs read permission, entering needs search permission.
    if (access(bytes.constData(), R_OK | X_OK) != 0)
        return systemReason(errno);
    return {};
}

bool isFolder(const QString& path)
{
    struct stat status = {};
    return stat(encodeFileName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool enterFolder(const QString& path)
{
    return chdir(encodeFileName(path).constData()) == 0;
}

QString workingFolder()
{
    const std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), std::free);
    return path ? decodeFileName(path.get()) : QString();
}
