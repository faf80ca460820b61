// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/GameInput.h"

#include "platform/FileNames.h"

#include <QByteArray>

std::optional<qint64> gameLength(const QString& path)
{
    if (!isArchiveName(path))
        return fileLength(path);
    ArchivedGame game;
    if (!game.readDirectory(path))
        return std::nullopt;
    return game.size();
}

namespace {

// What a header read may ask of an archive's game without starting to unpack it all.
constexpr qint64 HeadBytes = 64 * 1024;

} // namespace

bool GameInput::open(const QString& path)
{
    archivedAt_ = 0;
    unpacking_ = false;
    if (isArchiveName(path)) {
        // The directory alone: a header read may need no more.
        archived_ = std::make_unique<ArchivedGame>();
        return archived_->readDirectory(path);
    }
    archived_.reset();
    return file_.open(path);
}

bool GameInput::startUnpacking()
{
    if (!unpacking_)
        unpacking_ = archived_->startUnpacking(); // the directory is read already
    return unpacking_;
}

qint64 GameInput::size() const
{
    return archived_ ? archived_->size() : file_.size();
}

bool GameInput::read(char* data, qint64 length)
{
    if (!archived_)
        return file_.read(data, length);
    if (!startUnpacking() || !archived_->read(data, length))
        return false;
    archivedAt_ += length;
    return true;
}

qint64 GameInput::readAt(char* data, qint64 length, qint64 offset)
{
    if (!archived_)
        return file_.readAt(data, length, offset);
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
    if (!archived_)
        return file_.readThrough(0, chunkBytes, take);
    QByteArray chunk(chunkBytes, Qt::Uninitialized);
    for (qint64 left = archived_->size() - archivedAt_; left > 0;) {
        const qint64 part = std::min(left, chunkBytes);
        if (!read(chunk.data(), part))
            return false;
        if (!take(QByteArrayView(chunk.constData(), part)))
            return true;
        left -= part;
    }
    return true;
}

std::optional<quint32> GameInput::knownCrc32() const
{
    return archived_ ? archived_->crc32() : std::nullopt;
}
