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

// Whether a central directory entry is a file, as an unpacker makes it: a link or a device
// named like a game is none.
bool isRegularEntry(const char* record, const QString& path)
{
    if (path.endsWith(u'/'))
        return false;
    const quint32 attributes = little(record + 38, 4);
    const quint8 madeOn = quint8(record[5]);
    // MS-DOS marks a folder by a bit; Unix gives the mode's kind, where it gives one.
    if (madeOn == 0)
        return !(attributes & 0x10);
    if (madeOn == 3) {
        const quint32 kind = (attributes >> 16) & 0170000;
        return kind == 0 || kind == 0100000;
    }
    return true;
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
        const QByteArrayView bytes(record + EntryBytes, nameBytes);
        const bool markedUtf8 = little(record + 8, 2) & 0x800;
        if (found.nameFault == ZipNameFault::None) {
            if (bytes.contains('\0'))
                found.nameFault = ZipNameFault::HoldsNul;
            else if (markedUtf8 && !bytes.isValidUtf8())
                found.nameFault = ZipNameFault::NotUtf8;
        }
        // Names not marked as UTF-8 are mostly ASCII; what is not shows as Latin-1 at worst.
        const QString path =
            bytes.isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
        const QString name = path.mid(path.lastIndexOf(u'/') + 1);
        if (isRegularEntry(record, path) && isGameName(name) && ++found.games == 1) {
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

// What a whole read needs of zlib and of memory. Made once a thread and lent out, since a
// folder's scan reads thousands of small games one after another: memory given back and taken
// again costs the system more than the unpacking.
struct ZipInflater
{
    static constexpr qint64 PackedBytes = 64 * 1024;

    ZipInflater() { ready = inflateInit2(&zlib, -MAX_WBITS) == Z_OK; }
    ~ZipInflater()
    {
        if (ready)
            inflateEnd(&zlib);
    }

    z_stream zlib = {};
    bool ready = false;
    std::unique_ptr<char[]> packed = std::make_unique<char[]>(PackedBytes);
};

namespace {

thread_local std::unique_ptr<ZipInflater> spareInflater;

} // namespace

ZipEntryReader::ZipEntryReader() = default;

ZipEntryReader::~ZipEntryReader()
{
    if (stream_ && stream_->ready && !spareInflater)
        spareInflater = std::move(stream_);
}

bool ZipEntryReader::reads(const ZipDirectory& directory)
{
    return directory.entry.method == 0 || directory.entry.method == 8;
}

bool ZipEntryReader::fail(Fault fault, const QString& detail)
{
    fault_ = fault;
    detail_ = detail;
    return false;
}

bool ZipEntryReader::start(InputFile& file, const ZipDirectory& directory)
{
    file_ = &file;
    directory_ = directory;
    directory_.tail.clear(); // not needed past the local header
    packedAt_ = made_ = 0;
    crc_ = quint32(crc32(0, nullptr, 0));
    ended_ = false;
    fault_ = Fault::None;
    const ZipEntry& entry = directory_.entry;
    char header[30];
    if (readFrom(file, directory, header, sizeof header, entry.localHeaderAt) != sizeof header ||
        little(header, 4) != 0x04034b50)
        return fail(Fault::NoLocalHeader);
    dataAt_ = qint64(entry.localHeaderAt) + 30 + little(header + 26, 2) + little(header + 28, 2);
    if (dataAt_ + entry.packedBytes > file.size())
        return fail(Fault::CutShort);
    if (entry.method == 0 && entry.packedBytes != directory_.size)
        return fail(entry.packedBytes > directory_.size ? Fault::Longer : Fault::Shorter);
    if (entry.method == 8) {
        if (!stream_)
            stream_ = spareInflater ? std::move(spareInflater) : std::make_unique<ZipInflater>();
        if (!stream_->ready || inflateReset(&stream_->zlib) != Z_OK)
            return fail(Fault::NoMemory);
        stream_->zlib.avail_in = 0;
    }
    return true;
}

bool ZipEntryReader::refill()
{
    const qint64 part =
        std::min<qint64>(ZipInflater::PackedBytes, directory_.entry.packedBytes - packedAt_);
    if (part <= 0)
        return fail(Fault::CutShort);
    if (const qint64 got = file_->readAt(stream_->packed.get(), part, dataAt_ + packedAt_);
        got != part)
        return got < 0 ? fail(Fault::Reading, file_->fault().reason) : fail(Fault::CutShort);
    packedAt_ += part;
    stream_->zlib.next_in = reinterpret_cast<Bytef*>(stream_->packed.get());
    stream_->zlib.avail_in = uInt(part);
    return true;
}

// Unpacks exactly `length` bytes, or up to the stream's end when that comes first.
bool ZipEntryReader::unpack(char* data, qint64 length)
{
    z_stream& zlib = stream_->zlib;
    zlib.next_out = reinterpret_cast<Bytef*>(data);
    zlib.avail_out = uInt(length);
    while (zlib.avail_out > 0 && !ended_) {
        if (zlib.avail_in == 0 && !refill())
            return false;
        const int status = inflate(&zlib, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            ended_ = true;
        else if (status != Z_OK && !(status == Z_BUF_ERROR && zlib.avail_in == 0))
            return fail(status == Z_MEM_ERROR ? Fault::NoMemory : Fault::Unpacking,
                        zlib.msg ? QString::fromLatin1(zlib.msg)
                                 : QStringLiteral("zlib %1").arg(status));
    }
    return true;
}

bool ZipEntryReader::read(char* data, qint64 length)
{
    if (fault_ != Fault::None)
        return false;
    if (made_ + length > directory_.size)
        return fail(Fault::Shorter);
    if (directory_.entry.method == 0) {
        if (const qint64 got = file_->readAt(data, length, dataAt_ + made_); got != length)
            return got < 0 ? fail(Fault::Reading, file_->fault().reason) : fail(Fault::CutShort);
    } else {
        if (!unpack(data, length))
            return false;
        if (stream_->zlib.avail_out > 0)
            return fail(Fault::Shorter);
    }
    crc_ = quint32(crc32(crc_, reinterpret_cast<const Bytef*>(data), uInt(length)));
    made_ += length;
    return made_ < directory_.size || checkEnd();
}

bool ZipEntryReader::checkEnd()
{
    if (directory_.entry.method == 8 && !ended_) {
        // One byte more must not come: the stream ends where the directory says the game does.
        char more = 0;
        if (!unpack(&more, 1))
            return false;
        if (stream_->zlib.avail_out == 0)
            return fail(Fault::Longer);
    }
    if (crc_ != directory_.crc32)
        return fail(Fault::WrongCrc);
    return true;
}
