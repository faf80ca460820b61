// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/RomHash.h"

#include "core/rom/GameInput.h"

#include <algorithm>
#include <zlib.h>

namespace {

// zlib takes lengths as uInt; a chunk is far below its bound.
quint32 updateCrc(quint32 crc, const char* data, qint64 length)
{
    while (length > 0) {
        // zlib takes lengths as uInt, so longer buffers go in parts of at most 1 GiB. For 3 GiB
        // that is three calls, each continuing from the last CRC.
        const auto part = uInt(std::min<qint64>(length, 1 << 30));
        crc = quint32(::crc32(crc, reinterpret_cast<const Bytef*>(data), part));
        data += part;
        length -= part;
    }
    return crc;
}

} // namespace

// crc32(0, nullptr, 0) is zlib's starting value for a fresh CRC.
RomHasher::RomHasher(HashKinds kinds)
    : kinds_(kinds), crc_(quint32(::crc32(0, nullptr, 0))), sha1_(QCryptographicHash::Sha1)
{
}

void RomHasher::add(const char* data, qint64 length)
{
    size_ += length;
    crc_ = updateCrc(crc_, data, length);
    // With Crc32Only the SHA-1 is never fed, and result() then returns an empty sha1.
    if (kinds_ == HashKinds::All)
        sha1_.addData(QByteArrayView(data, length));
}

RomHashes RomHasher::result()
{
    return {size_, crc_, kinds_ == HashKinds::All ? sha1_.result() : QByteArray()};
}

quint32 crc32Of(QByteArrayView bytes)
{
    // Starts from zlib's initial value, so the result is the CRC of these bytes alone.
    return updateCrc(quint32(::crc32(0, nullptr, 0)), bytes.data(), bytes.size());
}

std::optional<RomHashes> hashRom(const QString& path, FileFault* fault, HashKinds kinds)
{
    GameInput file;
    if (!file.open(path)) {
        if (fault)
            *fault = file.fault();
        return std::nullopt;
    }
    // An archive's directory tells a game's CRC32 without unpacking it.
    if (kinds == HashKinds::Crc32Only && file.knownCrc32())
        return RomHashes{file.size(), *file.knownCrc32(), {}};
    RomHasher hasher(kinds);
    const bool read = file.readThrough(HashChunkBytes, [&](QByteArrayView bytes) {
        hasher.add(bytes.data(), bytes.size());
        return true;
    });
    // A read that stops partway returns nothing rather than hashes of part of the file.
    if (!read) {
        if (fault)
            *fault = file.fault();
        return std::nullopt;
    }
    return hasher.result();
}
