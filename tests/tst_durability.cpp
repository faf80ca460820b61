// SPDX-License-Identifier: GPL-3.0-or-later
// What the image write does when the system fails it late, when the target is not a plain
// file, when a file turns into a named pipe under it, and under a file size limit. Each case
// leaves the target exactly as it was and nothing beside it, hidden files included.
#include "PackFixture.h"
#include "faults/Faults.h"
#include "platform/SafeFiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Where the file system has no O_TMPFILE, the writer's other road is the only one.
bool hasTmpfile(const QString& folder)
{
    const int fd = open(native(folder).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// Picks the writer's road: an unnamed temporary, or a named hidden one.
bool chooseTemporary(bool unnamed, const QString& folder)
{
    if (!unnamed)
        dorvel_fault_set("tmpfile", EOPNOTSUPP, 0);
    return !unnamed || hasTmpfile(folder);
}

// What lies at a path, without following a link.
struct Entry
{
    mode_t mode = 0;
    dev_t device = 0;
    ino_t inode = 0;
    QString linksTo;

    explicit Entry(const QString& path)
    {
        struct stat status = {};
        if (lstat(native(path).constData(), &status) == 0) {
            mode = status.st_mode;
            device = status.st_rdev;
            inode = status.st_ino;
        }
        linksTo = QFileInfo(path).symLinkTarget();
    }
    bool operator==(const Entry&) const = default;
};

// The file the open hook turns into a named pipe the moment it is opened.
QByteArray swapOnOpen;

void swapForPipe(const char* path)
{
    if (swapOnOpen.isEmpty() || swapOnOpen != path)
        return;
    unlink(path);
    mkfifo(path, 0600);
    swapOnOpen.clear();
}

// What the folder of the image holds besides the fixture's files while the last game is opened,
// that is while the image is half written.
QByteArray lookOnOpen;
QStringList seenWhileWriting;

void lookAtFolder(const char* path)
{
    if (lookOnOpen.isEmpty() || lookOnOpen != path)
        return;
    const QFileInfo opened(QFile::decodeName(path));
    const QStringList fixtureFiles = {"Dorvel.16m", "GB-IMG.GB", "game0.gb", "game1.gb"};
    for (const QString& name : opened.dir().entryList(QDir::Files | QDir::Hidden)) {
        if (!fixtureFiles.contains(name))
            seenWhileWriting.append(name);
    }
}

// The hidden names in the folder of the file opened, as bytes, while that file is opened.
QByteArray rawLookOnOpen;
QByteArrayList hiddenWhileWriting;

void lookForHiddenNames(const char* path)
{
    if (rawLookOnOpen.isEmpty() || rawLookOnOpen != path)
        return;
    const QByteArray folder = QByteArray(path).left(QByteArray(path).lastIndexOf('/'));
    DIR* listing = opendir(folder.constData());
    while (const dirent* entry = listing ? readdir(listing) : nullptr) {
        if (entry->d_name[0] == '.' && std::strcmp(entry->d_name, ".") != 0 &&
            std::strcmp(entry->d_name, "..") != 0)
            hiddenWhileWriting.append(entry->d_name);
    }
    if (listing)
        closedir(listing);
}

// The user who owns nothing here.
constexpr uid_t Nobody = 65534;

// Gives the test the file rights of the user nobody for as long as it lives, where it runs as
// root, who may write anything; leaves them as they are otherwise. Only the file system's
// checks change, so the test can take its own rights back.
class AsAnotherUser
{
public:
    AsAnotherUser() : root_(geteuid() == 0)
    {
        if (root_) {
            setfsgid(Nobody);
            setfsuid(Nobody);
        }
    }
    ~AsAnotherUser()
    {
        if (root_) {
            setfsuid(0);
            setfsgid(0);
        }
    }
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;

private:
    bool root_;
};

// What getfacl says of a file, without the header naming it; empty when it cannot be asked.
QString acl(const QString& path)
{
    QProcess getfacl;
    getfacl.start("getfacl", {"--omit-header", path});
    if (!getfacl.waitForFinished() || getfacl.exitCode() != 0)
        return {};
    return QString::fromUtf8(getfacl.readAllStandardOutput());
}

QByteArray attribute(const QString& path, const char* name)
{
    char value[256];
    const ssize_t length = getxattr(native(path).constData(), name, value, sizeof value);
    return length < 0 ? QByteArray() : QByteArray(value, length);
}

// Runs a program with its output thrown away; its exit status, -1 when it could not run.
int quietly(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

// A FAT file system in an image file, mounted through FUSE as a user mounts a card: no modes,
// no owners, no attributes, no O_TMPFILE. Empty `mounted()` where that cannot be had here.
class FatMount
{
public:
    explicit FatMount(const QString& folder) : image_(folder + "/card.img"), at_(folder + "/card")
    {
        if (geteuid() != 0 || !QFileInfo::exists("/dev/fuse") ||
            QStandardPaths::findExecutable("mkfs.vfat").isEmpty() ||
            QStandardPaths::findExecutable("fusefat", {"/usr/bin", "/usr/sbin", "/sbin"}).isEmpty())
            return;
        QFile image(image_);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(8 << 20))
            return;
        image.close();
        QDir().mkpath(at_);
        if (quietly("mkfs.vfat", {image_}) != 0 ||
            quietly("fusefat", {"-o", "rw+", image_, at_}) != 0)
            return;
        mounted_ = true;
    }
    ~FatMount()
    {
        if (mounted_)
            quietly("umount", {at_});
    }
    FatMount(const FatMount&) = delete;
    FatMount& operator=(const FatMount&) = delete;

    bool mounted() const { return mounted_; }
    QString folder() const { return at_; }

private:
    QString image_;
    QString at_;
    bool mounted_ = false;
};

} // namespace

class TestDurability : public QObject
{
    Q_OBJECT

    const QList<QByteArray> games_ = {patterned(300000, 'a'), patterned(300000, 'b')};
    const QByteArray earlier_ = patterned(70000, 'E');

private slots:
    void cleanup()
    {
        dorvel_fault_clear();
        dorvel_fault_before_open(nullptr);
        swapOnOpen.clear();
        lookOnOpen.clear();
        rawLookOnOpen.clear();
    }

    void replacesWithAFlushedImageKeepingPermissions_data()
    {
        QTest::addColumn<bool>("unnamed");
        QTest::addColumn<int>("folderFlushError"); // 0: the folder is flushed
        QTest::addRow("O_TMPFILE") << true << 0;
        QTest::addRow("without O_TMPFILE") << false << 0;
        // Some file systems refuse to flush a folder; by then the image has its name.
        QTest::addRow("a folder that cannot be flushed (EINVAL)") << true << EINVAL;
    }
    void replacesWithAFlushedImageKeepingPermissions()
    {
        QFETCH(bool, unnamed);
        QFETCH(int, folderFlushError);
        PackFixture fixture(patterned(32768, 'T'), games_);
        writeFile(fixture.target, earlier_);
        QVERIFY(QFile::setPermissions(fixture.target, QFile::ReadOwner | QFile::WriteOwner));
        if (!chooseTemporary(unnamed, fixture.dir.path()))
            QSKIP("no O_TMPFILE in the temporary folder's file system");
        if (folderFlushError != 0)
            dorvel_fault_set("fsync", folderFlushError, 0);

        lookOnOpen = native(fixture.gamePaths.last());
        seenWhileWriting.clear();
        dorvel_fault_before_open(lookAtFolder);
        const std::optional<FileFault> result = fixture.write();
        dorvel_fault_before_open(nullptr);
        QVERIFY2(!result, qPrintable(faultText(result)));
        // The image's bytes, then the folder, so that its new name outlives a power cut too.
        QCOMPARE(dorvel_fault_count("fdatasync"), 1);
        QCOMPARE(dorvel_fault_count("fsync"), 1);
        // Half written, the image has no name, or one the lists never show.
        QCOMPARE(seenWhileWriting.size(), unnamed ? 0 : 1);
        for (const QString& name : std::as_const(seenWhileWriting))
            QVERIFY2(name.startsWith(u'.'), qPrintable(name));
        QCOMPARE(readFile(fixture.target), readFile(fixture.templatePath) + games_[0] + games_[1]);
        QCOMPARE(QFile::permissions(fixture.target),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(fixture.strays(), QStringList());
    }

    // A new image is made like any program's new file: read and write for all, less what the
    // umask takes away, so that the user's own choice of who may read it holds.
    void aNewImageTakesTheModeTheUmaskLeaves_data()
    {
        QTest::addColumn<bool>("unnamed");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        for (const bool unnamed : {true, false}) {
            const char* road = unnamed ? "O_TMPFILE" : "without O_TMPFILE";
            QTest::addRow("umask 022, %s", road) << unnamed << 022 << 0644;
            QTest::addRow("umask 0, %s", road) << unnamed << 0 << 0666;
        }
    }
    void aNewImageTakesTheModeTheUmaskLeaves()
    {
        QFETCH(bool, unnamed);
        QFETCH(int, mask);
        QFETCH(int, mode);
        PackFixture fixture(patterned(32768, 'T'), games_);
        if (!chooseTemporary(unnamed, fixture.dir.path()))
            QSKIP("no O_TMPFILE in the temporary folder's file system");
        // A folder's default ACL, not the umask, says what its new files get.
        if (getxattr(native(fixture.dir.path()).constData(), "system.posix_acl_default", nullptr,
                     0) >= 0)
            QSKIP("the temporary folder has a default ACL");

        const mode_t before = umask(mode_t(mask));
        const std::optional<FileFault> result = fixture.write();
        umask(before);
        QVERIFY2(!result, qPrintable(faultText(result)));
        struct stat status = {};
        QCOMPARE(stat(native(fixture.target).constData(), &status), 0);
        QCOMPARE(QString::number(status.st_mode & 07777, 8), QString::number(mode, 8));
    }

    // An image written over an earlier one keeps what cp would keep of the earlier file, and
    // is refused where cp would be refused, before anything is written.
    void replacingKeepsWhatTheTargetCarries_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("refusal"); // empty: the image is written

        QTest::addRow("mode 0640 with an ACL for another user") << "acl"
                                                                << "";
        QTest::addRow("an extended attribute") << "attribute"
                                               << "";
        QTest::addRow("owned by another user and group") << "owner"
                                                         << "";
        QTest::addRow("a read-only target") << "read-only"
                                            << "Permission denied";
        QTest::addRow("a read-only folder")
            << "read-only folder"
            << "The folder \"<folder>\" is read-only (Permission denied)";
        QTest::addRow("a file system without chmod, chown or attributes") << "no chmod"
                                                                          << "";
        QTest::addRow("a FAT file system through FUSE") << "fat"
                                                        << "";
    }
    void replacingKeepsWhatTheTargetCarries()
    {
        QFETCH(QString, target);
        QFETCH(QString, refusal);
        PackFixture fixture(patterned(32768, 'T'), games_);
        const QString folder = fixture.dir.path();
        std::unique_ptr<FatMount> fat;
        if (target == "fat") {
            fat = std::make_unique<FatMount>(folder);
            if (!fat->mounted())
                QSKIP("no FAT file system can be mounted through FUSE here (root, /dev/fuse, "
                      "mkfs.vfat and fusefat are needed)");
            fixture.target = fat->folder() + "/GB-IMG.GB";
        }
        const QByteArray path = native(fixture.target);
        writeFile(fixture.target, earlier_);
        const bool root = geteuid() == 0;
        // The other user must reach the folder, and, unless it is the one refused, write in it.
        QCOMPARE(chmod(native(folder).constData(), 0755), 0);
        if (root)
            QCOMPARE(chown(native(folder).constData(), Nobody, Nobody), 0);

        if (target == "acl") {
            QCOMPARE(chmod(path.constData(), 0640), 0);
            if (QStandardPaths::findExecutable("setfacl").isEmpty())
                QSKIP("setfacl is not installed");
            if (QProcess::execute("setfacl", {"-m", "u:nobody:rw", fixture.target}) != 0)
                QSKIP("the temporary folder's file system holds no ACLs");
        } else if (target == "attribute") {
            if (setxattr(path.constData(), "user.dorvel.origin", "card 7", 6, 0) != 0)
                QSKIP("the temporary folder's file system holds no extended attributes");
        } else if (target == "owner") {
            if (!root)
                QSKIP("only root may give a file to another user");
            QCOMPARE(chown(path.constData(), Nobody, Nobody), 0);
            QCOMPARE(chmod(path.constData(), 0604), 0);
        } else if (target == "read-only") {
            QCOMPARE(chmod(path.constData(), 0444), 0);
        } else if (target == "read-only folder") {
            QCOMPARE(chmod(path.constData(), 0666), 0);
            QCOMPARE(chmod(native(folder).constData(), 0555), 0);
        } else if (target == "no chmod") {
            QCOMPARE(chmod(path.constData(), 0640), 0);
            setxattr(path.constData(), "user.dorvel.origin", "card 7", 6, 0);
            dorvel_fault_set("fchmod", ENOSYS, 0);
            dorvel_fault_set("fchown", ENOSYS, 0);
            dorvel_fault_set("fsetxattr", ENOTSUP, 0);
        }
        struct stat before = {};
        QCOMPARE(stat(path.constData(), &before), 0);

        std::optional<FileFault> result;
        {
            // Refusals are the file system's, which root passes; as another user they show.
            const std::optional<AsAnotherUser> other =
                target.startsWith("read-only") ? std::make_optional<AsAnotherUser>() : std::nullopt;
            result = fixture.write();
        }
        dorvel_fault_clear();
        chmod(native(folder).constData(), 0755);
        struct stat after = {};
        QCOMPARE(stat(path.constData(), &after), 0);

        if (!refusal.isEmpty()) {
            QVERIFY(result);
            QCOMPARE(result->informativeText(),
                     fixture.blame("GB-IMG.GB", QString(refusal).replace(
                                                    "<folder>", QFileInfo(folder).fileName())));
            QCOMPARE(readFile(fixture.target), earlier_);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(fixture.strays(), QStringList());
            return;
        }
        QVERIFY2(!result, qPrintable(faultText(result)));
        QCOMPARE(readFile(fixture.target), readFile(fixture.templatePath) + games_[0] + games_[1]);
        if (target == "fat") {
            QCOMPARE(QDir(fat->folder())
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList({"GB-IMG.GB"}));
            return;
        }
        QVERIFY(after.st_ino != before.st_ino); // replaced, not written over
        QCOMPARE(fixture.strays(), QStringList());
        if (target == "acl") {
            // The group keeps r--: with an ACL the mode's group bits are the mask, rw-.
            QCOMPARE(acl(fixture.target), QStringLiteral("user::rw-\nuser:nobody:rw-\n"
                                                         "group::r--\nmask::rw-\nother::---\n\n"));
            QCOMPARE(after.st_mode & 07777, 0660u);
        } else if (target == "attribute") {
            QCOMPARE(attribute(fixture.target, "user.dorvel.origin"), QByteArray("card 7"));
        } else if (target == "owner") {
            QCOMPARE(after.st_uid, Nobody);
            QCOMPARE(after.st_gid, Nobody);
            QCOMPARE(after.st_mode & 07777, 0604u);
        }
    }

    // The hidden temporary's name holds the image's, cut to leave room for its ending; a cut
    // inside a character would leave a name that is not UTF-8.
    void hiddenNameIsCutBetweenCharacters()
    {
        PackFixture fixture(patterned(32768, 'T'), games_);
        // 1 + 120 * 2 + 3 bytes: a cut at 240 bytes falls inside the last "é" it keeps.
        fixture.target = fixture.dir.filePath("a" + QString(120, QChar(0xE9)) + ".gb");
        QVERIFY(chooseTemporary(false, fixture.dir.path()));
        rawLookOnOpen = native(fixture.gamePaths.last());
        hiddenWhileWriting.clear();
        dorvel_fault_before_open(lookForHiddenNames);
        const std::optional<FileFault> result = fixture.write();
        dorvel_fault_before_open(nullptr);
        QVERIFY2(!result, qPrintable(faultText(result)));
        QCOMPARE(hiddenWhileWriting.size(), 1);
        const QByteArray hidden = hiddenWhileWriting.first();
        QVERIFY2(QByteArrayView(hidden).isValidUtf8(), hidden.toHex().constData());
        // The dot, "a" and 119 whole characters, the dot and six letters.
        QCOMPARE(hidden.size(), 1 + 1 + 119 * 2 + 1 + 6);
        QVERIFY(hidden.startsWith(
            "." + native(fixture.target).mid(fixture.dir.path().size() + 1, 239) + "."));
    }

    // What a full share, a quota or a failing card reports, each at its own step.
    void lateFailureKeepsTheTargetAsItWas_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("nth");
        QTest::addColumn<bool>("unnamed");
        QTest::addColumn<bool>("earlierImage");
        struct Fault
        {
            const char* name;
            const char* call;
            int error;
            int nth;
        };
        const Fault faults[] = {
            {"write fails halfway (ENOSPC)", "write", ENOSPC, 3},
            {"fdatasync fails (EIO)", "fdatasync", EIO, 1},
            {"fdatasync fails (EDQUOT)", "fdatasync", EDQUOT, 1},
            {"close fails (EIO)", "close", EIO, 1},
            {"close fails (EDQUOT)", "close", EDQUOT, 1},
            {"linkat fails (ENOSPC)", "linkat", ENOSPC, 1},
            {"rename fails (EIO)", "rename", EIO, 1},
        };
        for (const bool unnamed : {true, false}) {
            for (const bool earlier : {true, false}) {
                for (const Fault& fault : faults) {
                    if (!unnamed && QByteArray(fault.call) == "linkat")
                        continue; // only an unnamed temporary is linked
                    QTest::addRow("%s, %s, %s", fault.name,
                                  unnamed ? "O_TMPFILE" : "without O_TMPFILE",
                                  earlier ? "earlier image" : "no image yet")
                        << fault.call << fault.error << fault.nth << unnamed << earlier;
                }
            }
        }
    }
    void lateFailureKeepsTheTargetAsItWas()
    {
        QFETCH(QString, call);
        QFETCH(int, error);
        QFETCH(int, nth);
        QFETCH(bool, unnamed);
        QFETCH(bool, earlierImage);

        PackFixture fixture(patterned(32768, 'T'), games_);
        if (earlierImage)
            writeFile(fixture.target, earlier_);
        if (!chooseTemporary(unnamed, fixture.dir.path()))
            QSKIP("no O_TMPFILE in the temporary folder's file system");
        dorvel_fault_set(qPrintable(call), error, nth);

        const std::optional<FileFault> result = fixture.write();
        const int calls = dorvel_fault_count(qPrintable(call));
        dorvel_fault_clear();
        QVERIFY(result);
        QVERIFY(calls >= nth);
        QCOMPARE(result->informativeText(), fixture.blame("GB-IMG.GB", systemReason(error)));
        if (earlierImage)
            QCOMPARE(readFile(fixture.target), earlier_);
        else
            QVERIFY(!QFileInfo::exists(fixture.target));
        QCOMPARE(fixture.strays(), QStringList());
    }

    void refusesTargetsThatAreNotFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addRow("device node") << "device"
                                     << "Is a device, not a file";
        QTest::addRow("named pipe") << "pipe"
                                    << "Is a named pipe, not a file";
        QTest::addRow("socket") << "socket"
                                << "Is a socket, not a file";
        QTest::addRow("folder") << "folder"
                                << "Is a folder, not a file";
        QTest::addRow("dangling link") << "dangling link"
                                       << "Links to a file that does not exist";
        QTest::addRow("link to a folder") << "link to a folder"
                                          << "Is a folder, not a file";
        QTest::addRow("link to the template") << "link to the template"
                                              << "Is the menu template itself";
    }
    void refusesTargetsThatAreNotFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);

        PackFixture fixture(patterned(32768, 'T'), games_);
        const QByteArray target = native(fixture.target);
        if (kind == "device") {
            if (geteuid() != 0)
                QSKIP("making a device node needs root");
            if (mknod(target.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("this machine lets nobody make device nodes");
        } else if (kind == "pipe") {
            QCOMPARE(mkfifo(target.constData(), 0600), 0);
        } else if (kind == "socket") {
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            QVERIFY(size_t(target.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, target.constData(), size_t(target.size()));
            const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(listener >= 0);
            const int bound = bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
            close(listener);
            QCOMPARE(bound, 0);
        } else if (kind == "folder") {
            QVERIFY(QDir(fixture.dir.path()).mkdir("GB-IMG.GB"));
        } else if (kind == "dangling link") {
            QVERIFY(QFile::link("gone/GB-IMG.GB", fixture.target));
        } else if (kind == "link to a folder") {
            QVERIFY(QDir(fixture.dir.path()).mkdir("cards"));
            QVERIFY(QFile::link("cards", fixture.target));
        } else if (kind == "link to the template") {
            QVERIFY(QFile::link("Dorvel.16m", fixture.target));
        }
        const Entry before(fixture.target);
        const QByteArray templateBefore = readFile(fixture.templatePath);

        const std::optional<FileFault> result = fixture.write();
        QVERIFY(result);
        QCOMPARE(result->informativeText(), fixture.blame("GB-IMG.GB", reason));
        QVERIFY(Entry(fixture.target) == before);
        QCOMPARE(readFile(fixture.templatePath), templateBefore);
        QVERIFY(!QFileInfo::exists(fixture.dir.filePath("gone")));
        QStringList strays = fixture.strays();
        strays.removeOne("cards");
        QCOMPARE(strays, QStringList());
        QCOMPARE(QDir(fixture.dir.filePath("cards"))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // The file the link points to is replaced, as cp does; the link and its folder stay.
    void followsALinkToAFile_data()
    {
        QTest::addColumn<QString>("linksTo");
        QTest::addRow("relative link into another folder") << "cards/real.GB";
        QTest::addRow("link to a link") << "cards/link.GB";
        QTest::addRow("absolute link") << "<absolute>";
    }
    void followsALinkToAFile()
    {
        QFETCH(QString, linksTo);
        PackFixture fixture(patterned(32768, 'T'), games_);
        const QString cards = fixture.dir.filePath("cards");
        QVERIFY(QDir(fixture.dir.path()).mkdir("cards"));
        const QString real = cards + "/real.GB";
        writeFile(real, earlier_);
        QVERIFY(QFile::link("real.GB", cards + "/link.GB"));
        QVERIFY(QFile::link(linksTo == "<absolute>" ? real : linksTo, fixture.target));
        const Entry linkBefore(fixture.target);

        const std::optional<FileFault> result = fixture.write();
        QVERIFY2(!result, qPrintable(faultText(result)));
        QVERIFY(Entry(fixture.target) == linkBefore);
        QCOMPARE(readFile(real), readFile(fixture.templatePath) + games_[0] + games_[1]);
        QStringList strays = fixture.strays();
        strays.removeOne("cards");
        QCOMPARE(strays, QStringList());
        QCOMPARE(QDir(cards).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"link.GB", "real.GB"}));
    }

    // A file checked at listing and made a named pipe just before it is opened: the open must
    // not wait for a writer that never comes.
    void fileSwappedForAPipeFailsAtOnce_data()
    {
        QTest::addColumn<QString>("swapped");
        QTest::addRow("a game") << "game1.gb";
        QTest::addRow("the template") << "Dorvel.16m";
    }
    void fileSwappedForAPipeFailsAtOnce()
    {
        QFETCH(QString, swapped);
        PackFixture fixture(patterned(32768, 'T'), games_);
        writeFile(fixture.target, earlier_);
        swapOnOpen = native(fixture.dir.filePath(swapped));
        dorvel_fault_before_open(swapForPipe);

        const std::optional<FileFault> result = fixture.write();
        dorvel_fault_before_open(nullptr);
        QVERIFY(swapOnOpen.isEmpty()); // the swap happened
        QVERIFY(result);
        QCOMPARE(result->informativeText(), fixture.blame(swapped, "Is a named pipe, not a file"));
        QCOMPARE(readFile(fixture.target), earlier_);
        QCOMPARE(fixture.strays(), QStringList());
    }

    // A child under a file size limit that the image outgrows halfway through the games.
    void sizeLimitEndsAsAFailedWrite_data()
    {
        QTest::addColumn<bool>("unnamed");
        QTest::addRow("O_TMPFILE") << true;
        QTest::addRow("without O_TMPFILE") << false;
    }
    void sizeLimitEndsAsAFailedWrite()
    {
        QFETCH(bool, unnamed);
        PackFixture fixture(patterned(32768, 'T'), games_);
        writeFile(fixture.target, earlier_);
        if (!chooseTemporary(unnamed, fixture.dir.path()))
            QSKIP("no O_TMPFILE in the temporary folder's file system");

        int channel[2];
        QCOMPARE(pipe(channel), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            close(channel[0]);
            ignoreFileSizeLimitSignal();
            const rlimit limit{200000, 200000};
            setrlimit(RLIMIT_FSIZE, &limit);
            const std::optional<FileFault> result = fixture.write();
            const QByteArray text = result->informativeText().toUtf8();
            const bool told =
                ::write(channel[1], text.constData(), size_t(text.size())) == ssize_t(text.size());
            _exit(!result ? 0 : told ? 3 : 4);
        }
        close(channel[1]);
        QByteArray text;
        char buffer[512];
        for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, got);
        close(channel[0]);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status), "the child was killed");
        QCOMPARE(WEXITSTATUS(status), 3);
        QCOMPARE(QString::fromUtf8(text), fixture.blame("GB-IMG.GB", systemReason(EFBIG)));
        QCOMPARE(readFile(fixture.target), earlier_);
        QCOMPARE(fixture.strays(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestDurability)
#include "tst_durability.moc"
