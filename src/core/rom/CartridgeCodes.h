// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// What the codes of a cartridge header stand for.

// The ROM size a size code (0x148) declares; nullopt for a code that names none.
std::optional<qint64> romSizeBytes(quint8 code);

// The RAM size a size code (0x149) declares; nullopt for a code that names none.
std::optional<qint64> ramSizeBytes(quint8 code);

// "MBC1+RAM+BATTERY"; "unknown" for codes the table does not name.
QString cartridgeTypeName(quint8 code);

// MBC6, MBC7, MMM01, camera, TAMA5, HuC1, HuC3 and unknown types: few flash cards carry them.
bool isSpecialHardware(quint8 code);

// What a game keeps when the console is switched off.
enum class SaveKind {
    None,
    Battery,     // battery-backed RAM, of `bytes` when the header declares a size
    Mbc2BuiltIn, // MBC2's 512 x 4 bits inside the controller, kept by a battery
    Unknown,     // a cartridge type the table does not name
};

struct SaveMemory
{
    SaveKind kind = SaveKind::None;
    std::optional<qint64> bytes; // Battery only; nullopt when the header declares none

    bool kept() const { return kind == SaveKind::Battery || kind == SaveKind::Mbc2BuiltIn; }
    bool operator==(const SaveMemory&) const = default;
};

// The hardware a cartridge type (0x147) brings, with its RAM size code (0x149). Clock and
// rumble are nullopt for an unknown type: nothing can be said of it.
struct CartridgeFeatures
{
    SaveMemory saves;
    std::optional<bool> clock; // a real-time clock
    std::optional<bool> rumble;
};

CartridgeFeatures cartridgeFeatures(quint8 type, quint8 ramSizeCode);

// What the card makes of a cartridge type: "runs on this card", "MBC1: may not run on this
// card (…)", "will not run on this card"; "unknown" for a type the table does not name.
QString cardSupportText(quint8 type);
// The same in one word for programs: "runs", "mayNotRun", "willNotRun", "unknown".
QString cardSupportKey(quint8 type);
// "its clock will not run (the card has no clock)" for a type with a clock; empty otherwise.
QString cardClockText(quint8 type);
