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
#include <zlib.h>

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

bool isZip(const QString& path)
{
    return path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

QString severalGames()
{
    return Text::tr("Holds several games; the archive of a game holds one");
}

QString noGame()
{
    return Text::tr("Holds no game (no file named *.GB*)");
}

QString tooLarge()
{
    return Text::tr("Holds a game larger than any Game Boy game");
}

QString damaged(const QString& why)
{
    return Text::tr("Is a damaged archive (%1)").arg(why);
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

// What a .zip's central directory says of its games, read without libarchive: a folder scan
// must not start an unpacker for every archive. Empty where the directory cannot tell (no end
// record, Zip64, a directory cut short); libarchive then walks the archive itself.
struct ZipDirectory
{
    int games = 0;
    QString name; // of the first game
    qint64 size = 0;
    quint32 crc32 = 0;
    bool encrypted = false;
    ZipEntry entry;
};

std::optional<ZipDirectory> readZipDirectory(InputFile& file)
{
    constexpr qint64 EndRecordBytes = 22;
    constexpr qint64 EntryBytes = 46;
    // The end record closes the file unless a comment follows it.
    qint64 tailBytes = std::min<qint64>(file.size(), EndRecordBytes);
    QByteArray tail(tailBytes, Qt::Uninitialized);
    if (file.readAt(tail.data(), tailBytes, file.size() - tailBytes) != tailBytes)
        return std::nullopt;
    if (!tail.startsWith(QByteArrayView("PK\x05\x06", 4))) {
        tailBytes = std::min<qint64>(file.size(), EndRecordBytes + 0xFFFF);
        tail.resize(tailBytes);
        if (file.readAt(tail.data(), tailBytes, file.size() - tailBytes) != tailBytes)
            return std::nullopt;
    }
    const qsizetype end = tail.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    if (end < 0 || end + EndRecordBytes > tail.size())
        return std::nullopt;
    const quint32 entries = little(tail.constData() + end + 10, 2);
    const quint32 directoryBytes = little(tail.constData() + end + 12, 4);
    const quint32 directoryAt = little(tail.constData() + end + 16, 4);
    if (entries == 0xFFFF || directoryAt == 0xFFFFFFFF || directoryBytes > (4u << 20) ||
        qint64(directoryAt) + directoryBytes > file.size())
        return std::nullopt;
    QByteArray directory(directoryBytes, Qt::Uninitialized);
    if (file.readAt(directory.data(), directoryBytes, directoryAt) != directoryBytes)
        return std::nullopt;
    ZipDirectory found;
    qsizetype at = 0;
    for (quint32 entry = 0; entry < entries; ++entry) {
        if (at + EntryBytes > directory.size())
            return std::nullopt;
        const char* record = directory.constData() + at;
        if (little(record, 4) != 0x02014b50)
            return std::nullopt;
        const quint32 nameBytes = little(record + 28, 2);
        if (at + EntryBytes + nameBytes > directory.size())
            return std::nullopt;
        const quint32 size = little(record + 24, 4);
        const QString path = QString::fromUtf8(record + EntryBytes, nameBytes);
        const QString name = path.mid(path.lastIndexOf(u'/') + 1);
        if (!path.endsWith(u'/') && isGameName(name) && ++found.games == 1) {
            if (size == 0xFFFFFFFF || little(record + 20, 4) == 0xFFFFFFFF)
                return std::nullopt; // sizes in a Zip64 field
            found.name = name;
            found.size = size;
            found.crc32 = little(record + 16, 4);
            found.encrypted = little(record + 8, 2) & 1;
            found.entry = {int(little(record + 10, 2)), little(record + 20, 4),
                           little(record + 42, 4)};
        }
        at += EntryBytes + nameBytes + little(record + 30, 2) + little(record + 32, 2);
    }
    return found;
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
    if (isZip(path_))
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
            return fail(damaged(status == ARCHIVE_OK
                                    ? Text::tr("too many entries")
                                    : QString::fromUtf8(archive_error_string(r.handle))));
        if (archive_entry_filetype(entry) != AE_IFREG || !isGameName(entryName(entry))) {
            if (games == 0)
                before += std::max<qint64>(archive_entry_size(entry), 0);
            continue;
        }
        if (++games > 1)
            return fail(severalGames());
        memberName_ = entryName(entry);
        size_ = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
        if (archive_entry_is_encrypted(entry))
            return fail(Text::tr("Is encrypted"));
        if (size_ < 0)
            return fail(Text::tr("Does not say how long its game is"));
        if (size_ > MostGameBytes)
            return fail(tooLarge());
    }
    if (games == 0)
        return fail(noGame());
    // A .zip skips by seeking; a solid .7z unpacks what lies in front of the game.
    if (!isZip(path_) && before > MostBytesBefore)
        return fail(Text::tr("Holds too much in front of its game"));
    return true;
}

bool ArchivedGame::readDirectory(const QString& path)
{
    path_ = path;
    memberName_.clear();
    size_ = 0;
    read_ = 0;
    crc32_.reset();
    zipEntry_.reset();
    Reader& r = *reader_;
    if (!r.file.open(path)) {
        fault_ = r.file.fault();
        return false;
    }
    const std::optional<ZipDirectory> zip = isZip(path) ? readZipDirectory(r.file) : std::nullopt;
    if (!zip) {
        const bool found = findGame();
        r.close();
        return found;
    }
    if (zip->games > 1)
        return fail(severalGames());
    if (zip->games == 0)
        return fail(noGame());
    memberName_ = zip->name;
    size_ = zip->size;
    crc32_ = zip->crc32;
    zipEntry_ = zip->entry;
    if (zip->encrypted)
        return fail(Text::tr("Is encrypted"));
    if (size_ > MostGameBytes)
        return fail(tooLarge());
    return true;
}

bool ArchivedGame::open(const QString& path)
{
    if (!readDirectory(path) || !startReading())
        return false;
    // The game is the first entry named as one; the directory said there is one alone.
    Reader& r = *reader_;
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(r.handle, &entry);
        if (status != ARCHIVE_OK)
            return fail(status == ARCHIVE_EOF
                            ? noGame()
                            : damaged(QString::fromUtf8(archive_error_string(r.handle))));
        if (archive_entry_filetype(entry) == AE_IFREG && isGameName(entryName(entry)))
            break;
    }
    if (archive_entry_is_encrypted(entry))
        return fail(Text::tr("Is encrypted"));
    if (!archive_entry_size_is_set(entry) || archive_entry_size(entry) != size_)
        return fail(damaged(Text::tr("its directory and its entry differ")));
    return true;
}

qint64 ArchivedGame::readHead(char* data, qint64 length)
{
    length = std::min(length, size_);
    if (!zipEntry_ || (zipEntry_->method != 0 && zipEntry_->method != 8))
        return -1;
    // The local header's own name and extra lengths place the data.
    InputFile& file = reader_->file;
    char local[30];
    if (file.readAt(local, sizeof local, zipEntry_->localHeaderAt) != qint64(sizeof local) ||
        little(local, 4) != 0x04034b50)
        return -1;
    const qint64 dataAt =
        qint64(zipEntry_->localHeaderAt) + 30 + little(local + 26, 2) + little(local + 28, 2);
    if (zipEntry_->method == 0)
        return file.readAt(data, length, dataAt);
    z_stream stream = {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return -1;
    char packed[4096];
    qint64 packedAt = 0;
    int status = Z_OK;
    stream.next_out = reinterpret_cast<Bytef*>(data);
    stream.avail_out = uInt(length);
    while (stream.avail_out > 0 && status == Z_OK && packedAt < zipEntry_->packedBytes) {
        const qint64 got =
            file.readAt(packed, std::min<qint64>(sizeof packed, zipEntry_->packedBytes - packedAt),
                        dataAt + packedAt);
        if (got <= 0)
            break;
        packedAt += got;
        stream.next_in = reinterpret_cast<Bytef*>(packed);
        stream.avail_in = uInt(got);
        while (stream.avail_in > 0 && stream.avail_out > 0 && status == Z_OK)
            status = inflate(&stream, Z_NO_FLUSH);
    }
    const qint64 made = length - stream.avail_out;
    inflateEnd(&stream);
    return status == Z_OK || status == Z_STREAM_END ? made : -1;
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
            return fail(damaged(QString::fromUtf8(archive_error_string(r.handle))));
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
            return fail(got < 0 ? damaged(QString::fromUtf8(archive_error_string(r.handle)))
                                : Text::tr("Holds a longer game than its directory says"));
    }
    return true;
}
