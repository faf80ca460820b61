// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/CartridgeCodes.h"

#include "card/CartridgeSupport.h"
#include "core/rom/RomHeader.h"

#include <QCoreApplication>

namespace {

// This file's texts, under one name for translators.
class Text
{
    // Declares the translation functions that cardSupportText, cardClockText and
    // cartridgeTypeName's "unknown" fallback use for their texts.
    Q_DECLARE_TR_FUNCTIONS(CartridgeCodes)
};

// One row of the type table: the code a header holds at 0x147, the name cartridgeTypeName returns
// for it, and the hardware flags that cartridgeFeatures and cardClockText read.
struct CartridgeType
{
    quint8 code;
    const char* name;
    bool battery;
    bool clock;
    bool rumble;
};

// Each code appears once, so findType's first match is the only one. Codes left out, such as 0x04
// or 0x07, are unknown to everything here: their name is "unknown" and their features are
// SaveKind::Unknown with clock and rumble nullopt.
constexpr CartridgeType Types[] = {
    {0x00, "ROM ONLY", false, false, false},
    {0x01, "MBC1", false, false, false},
    {0x02, "MBC1+RAM", false, false, false},
    {0x03, "MBC1+RAM+BATTERY", true, false, false},
    {0x05, "MBC2", false, false, false},
    {0x06, "MBC2+BATTERY", true, false, false},
    {0x08, "ROM+RAM", false, false, false},
    {0x09, "ROM+RAM+BATTERY", true, false, false},
    {0x0B, "MMM01", false, false, false},
    {0x0C, "MMM01+RAM", false, false, false},
    {0x0D, "MMM01+RAM+BATTERY", true, false, false},
    {0x0F, "MBC3+TIMER+BATTERY", true, true, false},
    {0x10, "MBC3+TIMER+RAM+BATTERY", true, true, false},
    {0x11, "MBC3", false, false, false},
    {0x12, "MBC3+RAM", false, false, false},
    {0x13, "MBC3+RAM+BATTERY", true, false, false},
    {0x19, "MBC5", false, false, false},
    {0x1A, "MBC5+RAM", false, false, false},
    {0x1B, "MBC5+RAM+BATTERY", true, false, false},
    {0x1C, "MBC5+RUMBLE", false, false, true},
    {0x1D, "MBC5+RUMBLE+RAM", false, false, true},
    {0x1E, "MBC5+RUMBLE+RAM+BATTERY", true, false, true},
    {0x20, "MBC6", false, false, false},
    {0x22, "MBC7+SENSOR+RUMBLE+RAM+BATTERY", true, false, true},
    {0xFC, "POCKET CAMERA", true, false, false},
    {0xFD, "BANDAI TAMA5", false, false, false},
    {0xFE, "HuC3", false, false, false},
    {0xFF, "HuC1+RAM+BATTERY", true, false, false},
};

// A linear scan of the rows. The pointer it returns is into a constexpr array, so it stays valid
// for the whole run. It returns nullptr for any code the table lacks.
const CartridgeType* findType(quint8 code)
{
    for (const CartridgeType& type : Types) {
        if (type.code == code)
            return &type;
    }
    return nullptr;
}

// These are the two rows that cartridgeFeatures treats apart from the rest of the table.
constexpr quint8 Mbc2WithBattery = 0x06;
constexpr quint8 Mbc7 = 0x22;

} // namespace

// Codes 0 to 8 shift RomUnit left by the code, so each step doubles the size: code 3 gives 8 ×
// RomUnit. Any code above 0x08 gives nullopt.
std::optional<qint64> romSizeBytes(quint8 code)
{
    if (code <= 0x08)
        return RomUnit << code;
    return std::nullopt;
}

// Code 0x01 and anything above 0x05 give nullopt. The sizes are not in code order: 0x04 is 128
// KiB, while 0x05 is 64 KiB.
std::optional<qint64> ramSizeBytes(quint8 code)
{
    switch (code) {
    case 0x00:
        return 0;
    case 0x02:
        return 8 * 1024;
    case 0x03:
        return 32 * 1024;
    case 0x04:
        return 128 * 1024;
    case 0x05:
        return 64 * 1024;
    default:
        return std::nullopt;
    }
}

// The table's names are returned untranslated, as Latin-1. Only the fallback text is translated.
QString cartridgeTypeName(quint8 code)
{
    const CartridgeType* type = findType(code);
    return type ? QString::fromLatin1(type->name) : Text::tr("unknown");
}

// Plain is MBC1, MBC2, MBC3, MBC5 and ROM(+RAM+BATTERY). Every other code counts as special,
// unlisted ones included. For example, 0x10 lies inside 0x0F–0x13 and is plain, while 0x0B (MMM01)
// falls in no range and is special.
bool isSpecialHardware(quint8 code)
{
    const bool plain = code <= 0x03 || code == 0x05 || code == 0x06 || code == 0x08 ||
                       code == 0x09 || (code >= 0x0F && code <= 0x13) ||
                       (code >= 0x19 && code <= 0x1E);
    return !plain;
}

// Saves are filled in only for a battery type. A type with no battery keeps the default, None with
// no size. For example, type 0x03 with RAM code 0x02 gives Battery with 8192 bytes, and type 0x0F
// with RAM code 0x00 gives no saves but a clock.
CartridgeFeatures cartridgeFeatures(quint8 code, quint8 ramSizeCode)
{
    const CartridgeType* type = findType(code);
    if (!type)
        return {{SaveKind::Unknown, std::nullopt}, std::nullopt, std::nullopt};
    CartridgeFeatures features{{}, type->clock, type->rumble};
    if (!type->battery)
        return features;
    // MBC2 keeps its saves inside the controller, so its RAM size code is not read at all.
    if (code == Mbc2WithBattery) {
        features.saves.kind = SaveKind::Mbc2BuiltIn;
        return features;
    }
    const std::optional<qint64> ram = ramSizeBytes(ramSizeCode);
    // An optional compares unequal to 0 when it is nullopt, so only code 0x00 lands here. An
    // undeclared code such as 0x01 goes on to Battery with bytes left nullopt.
    if (ram == 0) {
        // No RAM declared: a battery then keeps a clock alone (MBC3+TIMER+BATTERY), but MBC7
        // keeps its saves in an EEPROM the size code does not cover.
        if (code != Mbc7)
            return features;
        // The size stays nullopt: the EEPROM's size is not told by the header.
        features.saves.kind = SaveKind::Battery;
        return features;
    }
    features.saves = {SaveKind::Battery, ram};
    return features;
}

// A type that cardSupport does not know, or one it reports as Runs, falls through the switch as
// Runs.
QString cardSupportText(quint8 type)
{
    switch (cardSupport(type).value_or(CardSupport::Runs)) {
    case CardSupport::MayNotRun:
        return Text::tr("%1: may not run on this card (its mapper works like MBC5); a patch to "
                        "MBC5 helps")
            .arg(QString::fromLatin1(mapperFamily(type)));
    case CardSupport::WillNotRun:
        return Text::tr("will not run on this card (%1 needs hardware the card does not have)")
            .arg(cartridgeTypeName(type));
    case CardSupport::Runs:
        break;
    }
    // A second call to cardSupport tells a real Runs apart from an unknown type. For example, an
    // unlisted code gives nullopt here, so the result is "unknown".
    return cardSupport(type) ? Text::tr("runs on this card") : Text::tr("unknown");
}

// Untranslated keys, so a program that reads them sees the same words in every language.
QString cardSupportKey(quint8 type)
{
    const std::optional<CardSupport> support = cardSupport(type);
    if (!support)
        return QStringLiteral("unknown");
    switch (*support) {
    case CardSupport::MayNotRun:
        return QStringLiteral("mayNotRun");
    case CardSupport::WillNotRun:
        return QStringLiteral("willNotRun");
    case CardSupport::Runs:
        break;
    }
    return QStringLiteral("runs");
}

// The result is empty for an unknown type, for a type without a clock, or whenever CardHasClock is
// true. Type 0x10, for example, gets the warning only on a card with no clock.
QString cardClockText(quint8 type)
{
    const CartridgeType* found = findType(type);
    if (!found || !found->clock || CardHasClock)
        return {};
    return Text::tr("its clock will not run (the card has no clock)");
}
