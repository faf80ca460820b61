// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rom/DatCatalogue.h"
#include "core/rom/RomHash.h"
#include "core/rom/RomVerdict.h"
#include "platform/FileFault.h"

#include <QByteArray>
#include <QString>
#include <optional>

struct GlobalChecksum
{
    quint16 stored = 0;
    quint16 computed = 0;
    bool ok() const { return stored == computed; }
};

// What one file holds, as far as it was read.
struct RomReport
{
    QString path;
    std::optional<FileFault> fault; // why it could not be read; nullopt when it was
    qint64 length = 0;
    std::optional<RomHeader> header; // nullopt when shorter than the header or unreadable
    RomVerdict verdict = RomVerdict::Unreadable;
    RomNotes notes;
    std::optional<GlobalChecksum> globalChecksum; // only when asked for
    std::optional<RomHashes> hashes;              // with the global checksum
    std::optional<DatMatch> dat;                  // when looked up in the DAT files
};

// Looks the report's dump up in the catalogue (hashing the file now if it was not read whole),
// unless the catalogue is empty or the file cannot be read. `knownCrc32`, the CRC32 of the
// file's bytes when they were summed already (as they were copied), spares reading them for it.
void lookUpDump(RomReport& report, const DatCatalogue& catalogue,
                std::optional<quint32> knownCrc32 = std::nullopt);

// Whether the DAT files list the report's dump as a bad one; a bad dump will not work as a game
// however sound its header, as a serious verdict will not.
bool isBadDump(const RomReport& report);
bool willNotWork(const RomReport& report);

enum class RomRead {
    Header,    // the header, plus the menu area when it is compared with a template
    WholeFile, // also every byte for the global checksum and the hashes
};

// Reads one file without blocking on pipes or devices. `menuArea` is the menu template's
// first 32 KiB (see readMenuArea), empty when there is no template to compare with.
RomReport readRom(const QString& path, const QByteArray& menuArea = {},
                  RomRead depth = RomRead::Header);

// Unpacks an archive's game whole, as a pack would, for what only its end tells: damage, a
// game longer than its directory says. One that does not unpack makes the report one of a file
// that cannot be read, as inspect and the pack tell it. A plain file's report, and one whose
// every byte was read already, are left as they are.
void unpackArchived(RomReport& report);

// The menu area as an image made from this template starts: its first 32 KiB, zero-padded.
// Empty when the template cannot be read; `fault`, when given, then says why.
QByteArray readMenuArea(const QString& templatePath, FileFault* fault = nullptr);
