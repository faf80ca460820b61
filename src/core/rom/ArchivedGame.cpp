// SPDX-License-Identifier: GPL-3.0-or-later
// libarchive reads the archive through our own file, so that names, long paths and faults are
// handled as for every other file; only the two formats ROM sets come in are enabled.
#include "core/rom/ArchivedGame.h"

#include "card/Card.h"
#include "platform/FileNames.h"
#include "platform/SafeFiles.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(ArchivedGame)
};

// The largest Game Boy cartridge holds 8 MiB; an archive that declares a bigger game is no
// game's archive, and nothing of it is unpacked.
constexpr qint64 MostGameBytes = 8 << 20;
// What may be unpacked in front of the game in a solid .7z before the archive counts as a
// bomb, and how many entries its directory may list.
constexpr qint64 MostBytesBefore = 64 << 20;
constexpr int MostEntries = 10000;
constexpr qint64 BlockBytes = 64 * 1024;

bool isGameName(QStringView name)
{
    static const QRegularExpression game(
        QRegularExpression::wildcardToRegularExpression(GamePattern),
        QRegularExpression::CaseInsensitiveOption);
    return game.match(name).hasMatch();
}

// The last part of an entry's path, as text whatever its encoding.
QString entryName(archive_entry* entry)
{
    const char* utf8 = archive_entry_pathname_utf8(entry);
    QString path = utf8 ? QString::fromUtf8(utf8)
                        : decodeFileName(QByteArrayView(archive_entry_pathname(entry)));
    return path.mid(path.lastIndexOf(u'/') + 1);
}

quint32 little(const char* at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | quint8(at[i]);
    return value;
}

// The CRC32 a .zip's central directory holds for its one game of `size` bytes, read without
// unpacking anything; nullopt where the directory cannot tell (Zip64, or no single match).
std::optional<quint32> zipDirectoryCrc(InputFile& file, qint64 size)
{
    constexpr qint64 EndRecordBytes = 22;
    const qint64 tailBytes = std::min<qint64>(file.size(), EndRecordBytes + 0xFFFF);
    QByteArray tail(tailBytes, Qt::Uninitialized);
    if (file.readAt(tail.data(), tailBytes, file.size() - tailBytes) != tailBytes)
        return std::nullopt;
    const qsizetype end = tail.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    if (end < 0 || end + EndRecordBytes > tail.size())
        return std::nullopt;
    const quint32 directoryBytes = little(tail.constData() + end + 12, 4);
    const quint32 directoryAt = little(tail.constData() + end + 16, 4);
    if (directoryAt == 0xFFFFFFFF || directoryBytes > (4u << 20))
        return std::nullopt;
    QByteArray directory(directoryBytes, Qt::Uninitialized);
    if (file.readAt(directory.data(), directoryBytes, directoryAt) != directoryBytes)
        return std::nullopt;
    std::optional<quint32> found;
    int games = 0;
    for (qsizetype at = 0; at + 46 <= directory.size();) {
        const char* entry = directory.constData() + at;
        if (little(entry, 4) != 0x02014b50)
            break;
        const quint32 nameBytes = little(entry + 28, 2);
        const qsizetype next = at + 46 + nameBytes + little(entry + 30, 2) + little(entry + 32, 2);
        if (at + 46 + nameBytes > directory.size())
            break;
        const QString path = QString::fromUtf8(entry + 46, nameBytes);
        if (!path.endsWith(u'/') && isGameName(path.mid(path.lastIndexOf(u'/') + 1))) {
            ++games;
            if (little(entry + 24, 4) == quint64(size))
                found = little(entry + 16, 4);
        }
        at = next;
    }
    return games == 1 ? found : std::nullopt;
}

} // namespace

bool isArchiveName(const QString& name)
{
    return name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".7z"), Qt::CaseInsensitive);
}

struct ArchivedGame::Reader
{
    InputFile file;
    qint64 position = 0;
    std::vector<char> block = std::vector<char>(BlockBytes);
    archive* handle = nullptr;

    ~Reader() { close(); }

    void close()
    {
        if (handle)
            archive_read_free(std::exchange(handle, nullptr));
    }

    static la_ssize_t readBlock(archive* handle, void* data, const void** buffer)
    {
        Reader& r = *static_cast<Reader*>(data);
        const qint64 got = r.file.readAt(r.block.data(), BlockBytes, r.position);
        if (got < 0) {
            archive_set_error(handle, EIO, "%s", r.file.fault().reason.toUtf8().constData());
            return -1;
        }
        r.position += got;
        *buffer = r.block.data();
        return got;
    }

    static la_int64_t seekTo(archive*, void* data, la_int64_t offset, int whence)
    {
        Reader& r = *static_cast<Reader*>(data);
        const qint64 base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? r.position
                                                 : r.file.size();
        r.position = std::clamp<qint64>(base + offset, 0, r.file.size());
        return r.position;
    }

    static la_int64_t skipBy(archive*, void* data, la_int64_t request)
    {
        Reader& r = *static_cast<Reader*>(data);
        const qint64 skipped = std::clamp<qint64>(request, 0, r.file.size() - r.position);
        r.position += skipped;
        return skipped;
    }
};

ArchivedGame::ArchivedGame() : reader_(std::make_unique<Reader>()) {}
ArchivedGame::~ArchivedGame() = default;

bool ArchivedGame::fail(const QString& reason)
{
    fault_ = {path_, reason};
    reader_->close();
    return false;
}

bool ArchivedGame::startReading()
{
    Reader& r = *reader_;
    r.close();
    r.position = 0;
    r.handle = archive_read_new();
    if (path_.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        archive_read_support_format_zip_seekable(r.handle);
    else
        archive_read_support_format_7zip(r.handle);
    archive_read_set_callback_data(r.handle, &r);
    archive_read_set_read_callback(r.handle, Reader::readBlock);
    archive_read_set_seek_callback(r.handle, Reader::seekTo);
    archive_read_set_skip_callback(r.handle, Reader::skipBy);
    if (archive_read_open1(r.handle) != ARCHIVE_OK)
        return fail(Text::tr("Is no archive that can be read (%1)")
                        .arg(QString::fromUtf8(archive_error_string(r.handle))));
    return true;
}

// Walks the directory once: the game is the one regular entry whose name matches *.GB*.
bool ArchivedGame::findGame()
{
    Reader& r = *reader_;
    if (!startReading())
        return false;
    int games = 0;
    qint64 before = 0;
    archive_entry* entry = nullptr;
    for (int index = 0;; ++index) {
        const int status = archive_read_next_header(r.handle, &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK || index >= MostEntries)
            return fail(Text::tr("Is a damaged archive (%1)")
                            .arg(status == ARCHIVE_OK
                                     ? Text::tr("too many entries")
                                     : QString::fromUtf8(archive_error_string(r.handle))));
        if (archive_entry_filetype(entry) != AE_IFREG || !isGameName(entryName(entry))) {
            if (games == 0)
                before += std::max<qint64>(archive_entry_size(entry), 0);
            continue;
        }
        if (++games > 1)
            return fail(Text::tr("Holds several games; the archive of a game holds one"));
        index_ = index;
        memberName_ = entryName(entry);
        size_ = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
        if (archive_entry_is_encrypted(entry))
            return fail(Text::tr("Is encrypted"));
        if (size_ < 0)
            return fail(Text::tr("Does not say how long its game is"));
        if (size_ > MostGameBytes)
            return fail(Text::tr("Holds a game larger than any Game Boy game"));
    }
    if (games == 0)
        return fail(Text::tr("Holds no game (no file named *.GB*)"));
    // A .zip skips by seeking; a solid .7z unpacks what lies in front of the game.
    if (!path_.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) && before > MostBytesBefore)
        return fail(Text::tr("Holds too much in front of its game"));
    return true;
}

bool ArchivedGame::readDirectory(const QString& path)
{
    path_ = path;
    memberName_.clear();
    size_ = 0;
    read_ = 0;
    index_ = -1;
    crc32_.reset();
    Reader& r = *reader_;
    if (!r.file.open(path)) {
        fault_ = r.file.fault();
        return false;
    }
    const bool found = findGame();
    r.close();
    return found;
}

bool ArchivedGame::open(const QString& path)
{
    if (!readDirectory(path))
        return false;
    Reader& r = *reader_;
    if (path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        crc32_ = zipDirectoryCrc(r.file, size_);
    // Back to the game's entry, for its data.
    if (!startReading())
        return false;
    archive_entry* entry = nullptr;
    for (int index = 0; index <= index_; ++index) {
        if (archive_read_next_header(r.handle, &entry) != ARCHIVE_OK)
            return fail(Text::tr("Is a damaged archive (%1)")
                            .arg(QString::fromUtf8(archive_error_string(r.handle))));
    }
    return true;
}

bool ArchivedGame::read(char* data, qint64 length)
{
    Reader& r = *reader_;
    if (!r.handle)
        return fail(Text::tr("Is not open"));
    if (read_ + length > size_)
        return fail(Text::tr("Holds a shorter game than its directory says"));
    while (length > 0) {
        const la_ssize_t got = archive_read_data(r.handle, data, size_t(length));
        if (got < 0)
            return fail(Text::tr("Is a damaged archive (%1)")
                            .arg(QString::fromUtf8(archive_error_string(r.handle))));
        if (got == 0)
            return fail(Text::tr("Holds a shorter game than its directory says"));
        data += got;
        length -= got;
        read_ += got;
    }
    // At its declared end the game must end too, or the directory lied about it: a bomb's
    // way past a size check.
    if (read_ == size_) {
        char more = 0;
        const la_ssize_t got = archive_read_data(r.handle, &more, 1);
        if (got != 0)
            return fail(got < 0 ? Text::tr("Is a damaged archive (%1)")
                                      .arg(QString::fromUtf8(archive_error_string(r.handle)))
                                : Text::tr("Holds a longer game than its directory says"));
    }
    return true;
}
