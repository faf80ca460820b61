// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileFault.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <optional>

// What a dump is known by in DAT files: its size, CRC32 and SHA-1, the file hashed whole.
struct RomHashes
{
    qint64 size = 0;
    quint32 crc32 = 0;
    QByteArray sha1; // 20 bytes; empty when only the CRC32 was worked out
};

// Large enough that a read costs no more than sha1sum's, small enough to stay in the cache
// while the sums go over it.
constexpr qint64 HashChunkBytes = 256 * 1024;

// What a hash works out: the CRC32 alone costs a fraction of the SHA-1.
enum class HashKinds { Crc32Only, All };

// Sums bytes as they stream past, so that a file is read once for every figure it gives.
class RomHasher
{
public:
    explicit RomHasher(HashKinds kinds = HashKinds::All);
    void add(const char* data, qint64 length);
    RomHashes result();

private:
    HashKinds kinds_;
    qint64 size_ = 0;
    quint32 crc_;
    QCryptographicHash sha1_;
};

// The zlib CRC-32 of the bytes.
quint32 crc32Of(QByteArrayView bytes);

// Reads the file once; nullopt with `fault` set when it cannot be read whole.
std::optional<RomHashes> hashRom(const QString& path, FileFault* fault = nullptr,
                                 HashKinds kinds = HashKinds::All);
