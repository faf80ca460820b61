// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class InputFile;

// Where a .zip's entry lies and how it is packed, as its central directory says.
struct ZipEntry
{
    int method = 0;            // 0 stored, 8 deflated
    quint32 packedBytes = 0;   // its compressed length
    quint32 localHeaderAt = 0; // the offset of its local header
};

// What a .zip's central directory says of its games (entries named *.GB*), read without
// unpacking anything.
struct ZipDirectory
{
    int games = 0;
    QString name; // of the first game
    qint64 size = 0;
    quint32 crc32 = 0;
    bool encrypted = false;
    ZipEntry entry;
};

// nullopt where the directory cannot tell: no end record, Zip64, a directory cut short.
std::optional<ZipDirectory> readZipDirectory(InputFile& file);

// Up to `length` of an entry's first bytes, stored or deflated, unpacked no further than
// asked; -1 for another method or a fault. Its CRC32 is not checked: the whole entry's is.
qint64 readZipEntryStart(InputFile& file, const ZipEntry& entry, char* data, qint64 length);
