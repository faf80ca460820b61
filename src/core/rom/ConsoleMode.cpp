// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/ConsoleMode.h"

GameTraits gameTraits(const RomHeader& header)
{
    return {header.colourFlag, header.sgb, header.cartridgeType, header.ramSizeCode};
}

// Only the first RomHeaderBytes are parsed. Colour is bit 7 of the flag, so both 0x80 and 0xC0
// start colour mode.
std::optional<MenuMode> menuMode(const QByteArray& menuArea)
{
    if (menuArea.size() < RomHeaderBytes)
        return std::nullopt;
    const RomHeader header = parseRomHeader(menuArea.left(RomHeaderBytes));
    if (!header.bootable())
        return std::nullopt;
    return MenuMode{bool(header.colourFlag & 0x80), header.sgb};
}
