// SPDX-License-Identifier: GPL-3.0-or-later
#include "RomHash.h"

#include "platform/SafeFiles.h"

#include <vector>
#include <zlib.h>

namespace {

// Large enough that a read costs no more than sha1sum's, small enough to stay in the cache
// while both sums go over it.
constexpr qint64 ChunkBytes = 256 * 1024;

// zlib takes lengths as uInt; a chunk is far below its bound.
quint32 updateCrc(quint32 crc, const char* data, qint64 length)
{
    while (length > 0) {
        const auto part = uInt(std::min<qint64>(length, 1 << 30));
        crc = quint32(::crc32(crc, reinterpret_cast<const Bytef*>(data), part));
        data += part;
        length -= part;
    }
    return crc;
}

} // namespace

RomHasher::RomHasher() : crc_(quint32(::crc32(0, nullptr, 0))), sha1_(QCryptographicHash::Sha1) {}

void RomHasher::add(const char* data, qint64 length)
{
    size_ += length;
    crc_ = updateCrc(crc_, data, length);
    sha1_.addData(QByteArrayView(data, length));
}

RomHashes RomHasher::result()
{
    return {size_, crc_, sha1_.result()};
}

quint32 crc32Of(QByteArrayView bytes)
{
    return updateCrc(quint32(::crc32(0, nullptr, 0)), bytes.data(), bytes.size());
}

std::optional<RomHashes> hashRom(const QString& path, FileFault* fault, HashKinds kinds)
{
    InputFile file;
    if (!file.open(path)) {
        if (fault)
            *fault = file.fault();
        return std::nullopt;
    }
    file.expectSequentialRead();
    std::vector<char> buffer(ChunkBytes);
    RomHasher hasher;
    quint32 crc = quint32(::crc32(0, nullptr, 0));
    qint64 offset = 0;
    for (;;) {
        const qint64 got = file.readAt(buffer.data(), ChunkBytes, offset);
        if (got < 0) {
            if (fault)
                *fault = file.fault();
            return std::nullopt;
        }
        if (got == 0)
            break;
        if (kinds == HashKinds::All) {
            hasher.add(buffer.data(), got);
        } else {
            crc = updateCrc(crc, buffer.data(), got);
        }
        offset += got;
    }
    if (kinds == HashKinds::All)
        return hasher.result();
    return RomHashes{offset, crc, {}};
}
