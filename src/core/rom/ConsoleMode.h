// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rom/CartridgeCodes.h"
#include "core/rom/RomHeader.h"

#include <QByteArray>
#include <optional>

// A Game Boy Color fixes its mode at power-on from the header it reads then, and on the card
// that header is the menu's: every game runs in the mode the menu template's header asks for.

// What a game asks of the console and the card beyond its bytes, from its header; four bytes,
// so it can be kept for every game of a long list.
struct GameTraits
{
    quint8 colourFlag = 0; // 0x143
    bool sgb = false;
    quint8 cartridgeType = 0;
    quint8 ramSizeCode = 0;

    // Bit 7 starts the colour mode; 0xC0 games refuse to run without it.
    bool wantsColour() const { return colourFlag & 0x80; }
    bool colourOnly() const { return colourFlag == 0xC0; }
    CartridgeFeatures features() const { return cartridgeFeatures(cartridgeType, ramSizeCode); }
};

GameTraits gameTraits(const RomHeader& header);

// The mode the menu starts the console in.
struct MenuMode
{
    bool colour = false;
    bool sgb = false; // the Super Game Boy's functions are enabled
};

// From the menu area (the template's first 32 KiB); nullopt when it holds no header the
// console would start, whose mode then cannot be told.
std::optional<MenuMode> menuMode(const QByteArray& menuArea);
