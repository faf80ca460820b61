// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A file shorter than this has no cartridge header.
inline constexpr qint64 RomHeaderBytes = 0x150;

// ROM sizes come in these units: the size code is a power of two of them.
inline constexpr qint64 RomUnit = 32 * 1024;

enum class ColourMode { Original, Enhanced, ColourOnly };

// What the fields of a cartridge header say; nothing here has looked at the file's length.
struct RomHeader
{
    bool logoOk = false;
    QString title;
    QString makerCode; // four letters on newer games, else empty
    ColourMode colour = ColourMode::Original;
    quint8 colourFlag = 0; // 0x143 as it stands
    bool sgb = false;
    quint8 cartridgeType = 0;
    quint8 romSizeCode = 0;
    quint8 ramSizeCode = 0;
    std::optional<qint64> romBytes; // nullopt for an unknown size code
    std::optional<qint64> ramBytes;
    quint8 storedHeaderChecksum = 0;
    quint8 computedHeaderChecksum = 0;
    quint16 storedGlobalChecksum = 0;

    bool headerChecksumOk() const { return storedHeaderChecksum == computedHeaderChecksum; }
    // What the console checks before it starts the cartridge.
    bool bootable() const { return logoOk && headerChecksumOk(); }
};

// Reads the fields from at least RomHeaderBytes bytes of a file's start.
RomHeader parseRomHeader(const QByteArray& start);

// The header checksum of bytes 0x134..0x14C, as the console computes it.
quint8 headerChecksum(const QByteArray& start);

// Where the global checksum stands: its two bytes are left out of the sum.
inline constexpr int GlobalChecksumAt = 0x14E;
