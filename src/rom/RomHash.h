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
    QByteArray sha1; // 20 bytes
};

// Sums bytes as they stream past, so that a file is read once for every figure it gives.
class RomHasher
{
public:
    RomHasher();
    void add(const char* data, qint64 length);
    RomHashes result();

private:
    qint64 size_ = 0;
    quint32 crc_;
    QCryptographicHash sha1_;
};

// The zlib CRC-32 of the bytes.
quint32 crc32Of(QByteArrayView bytes);

// What hashRom works out: the CRC32 alone costs a fraction of the SHA-1.
enum class HashKinds { Crc32Only, All };

// Reads the file once; nullopt with `fault` set when it cannot be read whole.
std::optional<RomHashes> hashRom(const QString& path, FileFault* fault = nullptr,
                                 HashKinds kinds = HashKinds::All);
