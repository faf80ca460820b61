// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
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
    // The file's last bytes, from tailAt, as the directory's read left them: the entry of a
    // small archive lies in them too.
    QByteArray tail;
    qint64 tailAt = 0;
};

// nullopt where the directory cannot tell: no end record, Zip64, a directory cut short.
std::optional<ZipDirectory> readZipDirectory(InputFile& file);

// Up to `length` of the first game's first bytes, stored or deflated, unpacked no further than
// asked; -1 for another method or a fault, and for a stream that spends more input on them
// than any packer would. Its CRC32 is not checked: the whole entry's is.
qint64 readZipEntryStart(InputFile& file, const ZipDirectory& directory, char* data, qint64 length);
