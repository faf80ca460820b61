// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <optional>

// Which cartridges the card can run. Its mapper works like MBC5, and it has no clock and no
// hardware beyond ROM, RAM and the mapper.
enum class CardSupport {
    Runs,       // ROM only, MBC3, MBC5
    MayNotRun,  // MBC1, MBC2, MMM01: their bank rules differ from MBC5's; a patch to MBC5 helps
    WillNotRun, // hardware the card does not have: HuC1, HuC3, MBC6, MBC7, TAMA5, the camera
};

// nullopt for a cartridge type (0x147) the table does not name.
std::optional<CardSupport> cardSupport(quint8 cartridgeType);

// The mapper family of a type the card may not run ("MBC1"); empty for the others.
const char* mapperFamily(quint8 cartridgeType);

// A game's clock does not run on the card.
inline constexpr bool CardHasClock = false;
