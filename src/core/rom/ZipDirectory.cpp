// SPDX-License-Identifier: GPL-3.0-or-later
// The few fields of a .zip a folder scan needs, read with a small read or two and zlib: starting
// libarchive for each of thousands of archives, which unpacks a member in 256 KiB steps, made
// a listing ten times as slow as one of plain games.
#include "core/rom/ZipDirectory.h"

#include "card/Card.h"
#include "platform/SafeFiles.h"

#include <algorithm>
#include <zlib.h>

namespace {

// Most of a header's cost is zlib's setting up; one stream per thread, reset for each header,
// spares its allocations.
class Inflater
{
public:
    ~Inflater()
    {
        if (ready_)
            inflateEnd(&stream_);
    }

    z_stream* start()
    {
        if (!ready_)
            ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
        else if (inflateReset(&stream_) != Z_OK)
            return nullptr;
        return ready_ ? &stream_ : nullptr;
    }

private:
    z_stream stream_ = {};
    bool ready_ = false;
};

// What a packer may spend on `length` bytes: it stores what does not shrink, and a block's
// tables take a few hundred bytes. A stream that spends more is made to be slow (empty blocks,
// say), and a listing reads no further into it.
qint64 mostInputFor(qint64 length)
{
    return 2 * length + 4096;
}

// Reads from what the directory's read held where that lies within it, else from the file;
// never past its end, which costs a read of its own.
qint64 readFrom(InputFile& file, const ZipDirectory& directory, char* data, qint64 length,
                qint64 offset)
{
    length = std::clamp<qint64>(file.size() - offset, 0, length);
    if (offset >= directory.tailAt && offset + length <= directory.tailAt + directory.tail.size()) {
        std::copy_n(directory.tail.constData() + (offset - directory.tailAt), length, data);
        return length;
    }
    return file.readAt(data, length, offset);
}

quint32 little(const char* at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | quint8(at[i]);
    return value;
}

} // namespace

std::optional<ZipDirectory> readZipDirectory(InputFile& file)
{
    constexpr qint64 EndRecordBytes = 22;
    constexpr qint64 EntryBytes = 46;
    // The end record closes the file unless a comment follows it; the directory of an archive
    // of one game lies right before it, so one read of the tail mostly holds both.
    qint64 tailBytes = std::min<qint64>(file.size(), 4096);
    QByteArray tail(tailBytes, Qt::Uninitialized);
    if (file.readAt(tail.data(), tailBytes, file.size() - tailBytes) != tailBytes)
        return std::nullopt;
    qsizetype end = tailBytes - EndRecordBytes;
    if (end < 0 || !QByteArrayView(tail).sliced(end).startsWith("PK\x05\x06")) {
        tailBytes = std::min<qint64>(file.size(), EndRecordBytes + 0xFFFF);
        tail.resize(tailBytes);
        if (file.readAt(tail.data(), tailBytes, file.size() - tailBytes) != tailBytes)
            return std::nullopt;
        end = tail.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    }
    if (end < 0 || end + EndRecordBytes > tail.size())
        return std::nullopt;
    const quint32 entries = little(tail.constData() + end + 10, 2);
    const quint32 directoryBytes = little(tail.constData() + end + 12, 4);
    const quint32 directoryAt = little(tail.constData() + end + 16, 4);
    if (entries == 0xFFFF || directoryAt == 0xFFFFFFFF || directoryBytes > (4u << 20) ||
        qint64(directoryAt) + directoryBytes > file.size())
        return std::nullopt;
    const qint64 tailAt = file.size() - tailBytes;
    QByteArray directory;
    if (directoryAt >= tailAt) {
        directory =
            tail.sliced(directoryAt - tailAt,
                        std::min<qint64>(directoryBytes, tailBytes - (directoryAt - tailAt)));
    } else {
        directory.resize(directoryBytes);
        if (file.readAt(directory.data(), directoryBytes, directoryAt) != directoryBytes)
            return std::nullopt;
    }
    ZipDirectory found;
    found.tailAt = tailAt;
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
    found.tail = std::move(tail);
    return found;
}

qint64 readZipEntryStart(InputFile& file, const ZipDirectory& directory, char* data, qint64 length)
{
    const ZipEntry& entry = directory.entry;
    if (entry.method != 0 && entry.method != 8)
        return -1;
    // The local header's own name and extra lengths place the data; the read that fetches the
    // header mostly holds the start of the data too.
    char first[4096];
    const qint64 firstBytes = readFrom(file, directory, first, sizeof first, entry.localHeaderAt);
    if (firstBytes < 30 || little(first, 4) != 0x04034b50)
        return -1;
    const qint64 skip = 30 + little(first + 26, 2) + little(first + 28, 2);
    const qint64 dataAt = qint64(entry.localHeaderAt) + skip;
    if (entry.method == 0)
        return readFrom(file, directory, data, std::min<qint64>(length, entry.packedBytes), dataAt);
    static thread_local Inflater inflater;
    z_stream* const stream = inflater.start();
    if (!stream)
        return -1;
    int status = Z_OK;
    stream->next_out = reinterpret_cast<Bytef*>(data);
    stream->avail_out = uInt(length);
    const auto unpack = [&](char* packed, qint64 bytes) {
        stream->next_in = reinterpret_cast<Bytef*>(packed);
        stream->avail_in = uInt(bytes);
        while (stream->avail_in > 0 && stream->avail_out > 0 && status == Z_OK)
            status = inflate(stream, Z_NO_FLUSH);
    };
    const qint64 mostInput = std::min<qint64>(entry.packedBytes, mostInputFor(length));
    qint64 packedAt = std::clamp<qint64>(firstBytes - skip, 0, mostInput);
    if (packedAt > 0)
        unpack(first + skip, packedAt);
    char packed[4096];
    while (stream->avail_out > 0 && status == Z_OK && packedAt < mostInput) {
        const qint64 got =
            readFrom(file, directory, packed, std::min<qint64>(sizeof packed, mostInput - packedAt),
                     dataAt + packedAt);
        if (got <= 0)
            break;
        packedAt += got;
        unpack(packed, got);
    }
    const qint64 made = length - stream->avail_out;
    if (stream->avail_out > 0 && status == Z_OK && packedAt < entry.packedBytes)
        return -1; // not short: cut off
    return status == Z_OK || status == Z_STREAM_END ? made : -1;
}
