// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

// Cartridge headers made by hand, for tests and benchmarks.

inline const QByteArray NintendoLogo =
    QByteArray::fromHex("CEED6666CC0D000B03730083000C000D0008111F8889000EDCCC6EE6DDDDD999"
                        "BBBB67636E0EECCCDDDC999FBBB9333E");

// The console's header checksum over 0x134..0x14C, written out plainly.
inline quint8 plainHeaderChecksum(const QByteArray& rom)
{
    int x = 0;
    for (int a = 0x134; a <= 0x14C; ++a)
        x = x - quint8(rom[a]) - 1;
    return quint8(x & 0xFF);
}

// Sets the header checksum and the global checksum to what the bytes say.
inline void fixChecksums(QByteArray& rom)
{
    rom[0x14D] = char(plainHeaderChecksum(rom));
    rom[0x14E] = rom[0x14F] = 0;
    quint32 sum = 0;
    for (const char c : std::as_const(rom))
        sum += quint8(c);
    rom[0x14E] = char(sum >> 8);
    rom[0x14F] = char(sum);
}

struct RomRecipe
{
    qint64 length = 32768;
    QByteArray title = "DORVEL TEST";
    quint8 colourFlag = 0x00;
    quint8 cartridgeType = 0x00;
    int romSizeCode = -1; // -1: the code that matches the length
    quint8 ramSizeCode = 0x00;
    char seed = 'r'; // tells the bodies of two ROMs apart
};

// A ROM with a valid header and checksums, its body filled with a pattern.
inline QByteArray makeRom(const RomRecipe& recipe = {})
{
    QByteArray rom(recipe.length, Qt::Uninitialized);
    for (qint64 i = 0; i < recipe.length; ++i)
        rom[i] = char(recipe.seed + i * 13 + (i >> 9));
    if (recipe.length < 0x150)
        return rom;
    rom.replace(0x100, 0x50, QByteArray(0x50, '\0'));
    rom.replace(0x100, 4, QByteArray::fromHex("00C35001"));
    rom.replace(0x104, NintendoLogo.size(), NintendoLogo);
    rom.replace(0x134, std::min<qsizetype>(recipe.title.size(), 16), recipe.title.left(16));
    rom[0x143] = char(recipe.colourFlag);
    rom[0x147] = char(recipe.cartridgeType);
    int sizeCode = recipe.romSizeCode;
    for (int code = 0; sizeCode < 0 && code <= 8; ++code) {
        if ((qint64(32768) << code) == recipe.length)
            sizeCode = code;
    }
    rom[0x148] = char(sizeCode < 0 ? 0 : sizeCode);
    rom[0x149] = char(recipe.ramSizeCode);
    rom[0x14A] = 0x01;
    fixChecksums(rom);
    return rom;
}
