// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rom/ZipDirectory.h"
#include "platform/FileFault.h"
#include "platform/FileNames.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <optional>

// Whether a file's name says it is an archive that may hold a game: a .zip or a .7z, whatever
// the case; the same as patterns for a folder's listing.
bool isArchiveName(const QString& name);
inline const QStringList ArchivePatterns = {QStringLiteral("*.zip"), QStringLiteral("*.7z")};

// The one game (a member whose name matches *.GB*) of a .zip or .7z archive, read as the game's
// own bytes: unpacked as they are read, never to disk, by zlib alone where the game is a
// .zip's stored or deflated one, else by libarchive. Only the archive's directory is read to
// open it. An archive that holds no game or several, is damaged or encrypted, or lies about a
// size is a file that cannot be read, with the reason told.
class ArchivedGame
{
public:
    ArchivedGame();
    ~ArchivedGame();
    ArchivedGame(const ArchivedGame&) = delete;
    ArchivedGame& operator=(const ArchivedGame&) = delete;

    bool open(const QString& path);
    // Reads the directory alone: what the game is called and how long it is, or why the
    // archive holds no game to read. read() then cannot be used.
    bool readDirectory(const QString& path);
    // After readDirectory(): starts unpacking at the game, for read().
    bool startUnpacking();
    // The game's length as the directory declares it; read() holds the archive to it.
    qint64 size() const { return size_; }
    // Of the archive as readDirectory() opened it.
    std::optional<FileStamp> stamp() const;
    // The game's name inside the archive.
    const QString& memberName() const { return memberName_; }
    // The game's CRC32 as the directory of a .zip holds it; nullopt for a .7z.
    std::optional<quint32> crc32() const { return crc32_; }
    // Fills `data` with exactly the next `length` bytes of the game.
    bool read(char* data, qint64 length);
    // Up to `length` of the game's first bytes, for its header, unpacked no further than
    // asked and apart from read(): from a .zip's stored or deflated entry, -1 otherwise (and
    // on a fault; read() then tells it). The whole game's check sum is read()'s to verify.
    qint64 readHead(char* data, qint64 length);

    const FileFault& fault() const { return fault_; }

private:
    bool fail(const QString& reason);
    bool startReading();
    bool findGame();
    // Reads the present entry's data to its end and drops it, adding its length to `before`.
    bool readThrough(qint64& before);

    // The text for what the zip reader met.
    QString zipFault() const;

    struct Reader;
    std::unique_ptr<Reader> reader_;
    std::unique_ptr<ZipEntryReader> zipReader_; // a stored or deflated .zip game, unpacking
    QString path_;
    QString memberName_;
    qint64 size_ = 0;
    qint64 read_ = 0;
    std::optional<quint32> crc32_;
    FileFault fault_;
    std::optional<ZipDirectory> zip_; // where a .zip's game lies, from its directory
};
