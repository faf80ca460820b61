// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/GameInput.h"

#include "core/rom/RomHeader.h"
#include "platform/FileNames.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QReadWriteLock>
#include <QtConcurrent/QtConcurrentMap>

struct GameInput::Known
{
    FileStamp stamp;
    qint64 size = 0;
    std::optional<quint32> crc32;
    QByteArray head; // the game's first bytes, as far as a header reaches
};

namespace {

// What a header read may ask of an archive's game without starting to unpack it all.
constexpr qint64 HeadBytes = 64 * 1024;

// A listing of a folder of more archives than this keeps the last ones it read.
constexpr qsizetype MostKnown = 20000;

// A path with its hash: paths of one folder share a long start, and a lookup compares the
// paths themselves only where the hashes agree.
struct PathKey
{
    explicit PathKey(const QString& path) : path(path), hash(qHash(path)) {}
    QString path;
    size_t hash;
    friend bool operator==(const PathKey& a, const PathKey& b)
    {
        return a.hash == b.hash && a.path == b.path;
    }
};

size_t qHash(const PathKey& key, size_t)
{
    return key.hash;
}

QReadWriteLock knownLock;
QHash<PathKey, std::shared_ptr<const GameInput::Known>>& knownArchives()
{
    static QHash<PathKey, std::shared_ptr<const GameInput::Known>> known;
    return known;
}

std::shared_ptr<const GameInput::Known> known(const PathKey& key)
{
    std::shared_ptr<const GameInput::Known> found;
    {
        const QReadLocker locked(&knownLock);
        found = knownArchives().value(key);
    }
    // Looked up before the stat: an archive never read costs nothing here.
    if (!found)
        return nullptr;
    const std::optional<FileStamp> stamp = fileStamp(key.path);
    return stamp && found->stamp == *stamp ? found : nullptr;
}

// What a listing learnt of an archive: whether it holds one game, and what to keep of it.
struct Listed
{
    PathKey key;
    bool holdsGame = false;
    std::shared_ptr<const GameInput::Known> read;
};

void listArchive(Listed& listed)
{
    if (known(listed.key)) {
        listed.holdsGame = true; // a return to the folder: unchanged since it was read
        return;
    }
    ArchivedGame game;
    if (!game.readDirectory(listed.key.path))
        return;
    listed.holdsGame = true;
    const std::optional<FileStamp> stamp = game.stamp();
    QByteArray head(RomHeaderBytes, Qt::Uninitialized);
    const qint64 got = game.readHead(head.data(), head.size());
    if (!stamp || got < 0)
        return; // listed; the scan will find out what it can read
    head.resize(got);
    listed.read = std::make_shared<GameInput::Known>(
        GameInput::Known{*stamp, game.size(), game.crc32(), head});
}

} // namespace

QList<bool> readArchivesForListing(const QStringList& paths)
{
    // Each archive costs a few reads and a header's unpacking, and the listing waits for them
    // all: they are read on every core, and what they told is kept after, in one go.
    QList<Listed> listed;
    listed.reserve(paths.size());
    for (const QString& path : paths)
        listed.append(Listed{PathKey(path), false, nullptr});
    QtConcurrent::blockingMap(listed, listArchive);
    QList<bool> holdsGame;
    holdsGame.reserve(listed.size());
    const QWriteLocker locked(&knownLock);
    for (Listed& archive : listed) {
        holdsGame.append(archive.holdsGame);
        if (!archive.read)
            continue;
        if (knownArchives().size() >= MostKnown)
            knownArchives().clear();
        knownArchives().insert(archive.key, std::move(archive.read));
    }
    return holdsGame;
}

std::optional<qint64> gameLength(const QString& path)
{
    if (const std::optional<ImageGameName> name = imageGameName(path)) {
        ImageGameReader game;
        return game.open(*name) ? std::optional(game.size()) : std::nullopt;
    }
    if (!isArchiveName(path))
        return fileLength(path);
    if (const auto found = known(PathKey(path)))
        return found->size;
    ArchivedGame game;
    if (!game.readDirectory(path))
        return std::nullopt;
    return game.size();
}

bool GameInput::open(const QString& path)
{
    archivedAt_ = 0;
    unpacking_ = false;
    path_ = path;
    known_.reset();
    changed_.reset();
    inImage_.reset();
    if (const std::optional<ImageGameName> name = imageGameName(path)) {
        archived_.reset();
        inImage_ = std::make_unique<ImageGameReader>();
        return inImage_->open(*name);
    }
    if (isArchiveName(path)) {
        archived_.reset();
        if ((known_ = known(PathKey(path))))
            return true;
        // The directory alone: a header read may need no more.
        archived_ = std::make_unique<ArchivedGame>();
        return archived_->readDirectory(path);
    }
    archived_.reset();
    return file_.open(path);
}

bool GameInput::openKnown()
{
    if (!known_)
        return true;
    const std::shared_ptr<const Known> known = std::exchange(known_, nullptr);
    archived_ = std::make_unique<ArchivedGame>();
    if (!archived_->readDirectory(path_))
        return false;
    // What was told of it must hold for what is read of it.
    if (archived_->size() != known->size || archived_->crc32() != known->crc32) {
        changed_ = FileFault{
            path_, QCoreApplication::translate("GameInput", "Was changed while it was read")};
        return false;
    }
    return true;
}

bool GameInput::startUnpacking()
{
    if (!unpacking_)
        unpacking_ = archived_->startUnpacking(); // the directory is read already
    return unpacking_;
}

qint64 GameInput::size() const
{
    if (inImage_)
        return inImage_->size();
    if (known_)
        return known_->size;
    return archived_ ? archived_->size() : file_.size();
}

bool GameInput::read(char* data, qint64 length)
{
    if (inImage_)
        return inImage_->read(data, length);
    if (!openKnown())
        return false;
    if (!archived_)
        return file_.read(data, length);
    if (!startUnpacking() || !archived_->read(data, length))
        return false;
    archivedAt_ += length;
    return true;
}

qint64 GameInput::readAt(char* data, qint64 length, qint64 offset)
{
    if (inImage_)
        return inImage_->readAt(data, length, offset);
    if (known_ && offset + length <= known_->head.size()) {
        std::copy_n(known_->head.constData() + offset, length, data);
        return length;
    }
    if (!openKnown())
        return -1;
    if (!archived_) {
        const qint64 got = file_.readAt(data, length, offset);
        if (got > 0 && offset + got > file_.size()) {
            pastSize();
            return -1;
        }
        if (got >= 0 && got < length && offset + got < file_.size()) {
            shortOfSize();
            return -1;
        }
        return got;
    }
    if (!unpacking_ && offset == 0 && length <= HeadBytes)
        if (const qint64 got = archived_->readHead(data, length); got >= 0)
            return got;
    if (!unpacking_ && offset + length <= HeadBytes) {
        QByteArray head(offset + length, Qt::Uninitialized);
        const qint64 got = archived_->readHead(head.data(), head.size());
        if (got >= 0) {
            const qint64 part = std::max<qint64>(got - offset, 0);
            std::copy_n(head.constData() + offset, part, data);
            return part;
        }
    }
    if (offset != archivedAt_) // no way back but to unpack it all again
        return -1;
    const qint64 part = std::clamp<qint64>(archived_->size() - offset, 0, length);
    return read(data, part) ? part : -1;
}

bool GameInput::readThrough(qint64 chunkBytes, const std::function<bool(QByteArrayView)>& take)
{
    if (inImage_)
        return inImage_->readThrough(chunkBytes, take);
    if (!openKnown())
        return false;
    if (!archived_) {
        const qint64 size = file_.size();
        qint64 total = 0;
        bool stopped = false;
        const bool read = file_.readThrough(0, chunkBytes, [&](QByteArrayView bytes) {
            total += bytes.size();
            stopped = total > size || !take(bytes);
            return !stopped;
        });
        if (!read)
            return false;
        if (total > size)
            return pastSize();
        if (!stopped && total < size)
            return shortOfSize();
        return true;
    }
    // No larger than the game: most are far smaller than a chunk, and a scan reads thousands.
    QByteArray chunk(std::clamp<qint64>(archived_->size() - archivedAt_, 1, chunkBytes),
                     Qt::Uninitialized);
    for (qint64 left = archived_->size() - archivedAt_; left > 0;) {
        const qint64 part = std::min<qint64>(left, chunk.size());
        if (!read(chunk.data(), part))
            return false;
        if (!take(QByteArrayView(chunk.constData(), part)))
            return true;
        left -= part;
    }
    return true;
}

bool GameInput::endsAtSize()
{
    // A game inside an image is its range of the image: its reads fail where the range does.
    if (inImage_)
        return true;
    if (!openKnown())
        return false;
    if (archived_) {
        // An archive's read checks its end as it reaches it; an empty game is never read.
        char none = 0;
        return startUnpacking() && archived_->read(&none, 0);
    }
    char byte = 0;
    const qint64 got = file_.readAt(&byte, 1, file_.size());
    if (got == 0)
        return true;
    if (got > 0)
        return pastSize();
    changed_ =
        FileFault{path_, QCoreApplication::translate("GameInput", "Cannot be read whole (%1)")
                             .arg(file_.fault().reason)};
    return false;
}

bool GameInput::pastSize()
{
    changed_ = FileFault{path_, QCoreApplication::translate(
                                    "GameInput", "Gives more than the %1 bytes its size says, so "
                                                 "it cannot be read whole")
                                    .arg(file_.size())};
    return false;
}

bool GameInput::shortOfSize()
{
    changed_ = FileFault{path_, QCoreApplication::translate(
                                    "GameInput", "Gives fewer than the %1 bytes its size says, so "
                                                 "it cannot be read whole")
                                    .arg(file_.size())};
    return false;
}

std::optional<quint32> GameInput::knownCrc32() const
{
    if (known_)
        return known_->crc32;
    return archived_ ? archived_->crc32() : std::nullopt;
}
