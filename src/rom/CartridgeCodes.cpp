/*
 * Maps the code bytes of a cartridge header to what they declare: ROM size, RAM size, a type name,
 * and whether the type needs special hardware. Each function looks up one byte on its own, with no
 * shared state. The type name table and the special-hardware test are kept apart, so a code the
 * table names can still count as special, and so can any code it calls "unknown".
 */
#include "CartridgeCodes.h"

#include "rom/RomHeader.h"

std::optional<qint64> romSizeBytes(quint8 code)
{
    // Codes 0 to 8 each double the size: code 3 gives RomUnit << 3, eight times the unit. Any
    // higher code names no size.
    if (code <= 0x08)
        return RomUnit << code;
    return std::nullopt;
}

std::optional<qint64> ramSizeBytes(quint8 code)
{
    // Code 0x01, and any code above 0x05, falls to nullopt. The sizes do not grow with the code:
    // 0x05 is 64 KiB, but 0x04 before it is 128 KiB.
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

QString cartridgeTypeName(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("ROM ONLY");
    case 0x01:
        return QStringLiteral("MBC1");
    case 0x02:
        return QStringLiteral("MBC1+RAM");
    case 0x03:
        return QStringLiteral("MBC1+RAM+BATTERY");
    case 0x05:
        return QStringLiteral("MBC2");
    case 0x06:
        return QStringLiteral("MBC2+BATTERY");
    case 0x08:
        return QStringLiteral("ROM+RAM");
    case 0x09:
        return QStringLiteral("ROM+RAM+BATTERY");
    case 0x0B:
        return QStringLiteral("MMM01");
    case 0x0C:
        return QStringLiteral("MMM01+RAM");
    case 0x0D:
        return QStringLiteral("MMM01+RAM+BATTERY");
    case 0x0F:
        return QStringLiteral("MBC3+TIMER+BATTERY");
    case 0x10:
        return QStringLiteral("MBC3+TIMER+RAM+BATTERY");
    case 0x11:
        return QStringLiteral("MBC3");
    case 0x12:
        return QStringLiteral("MBC3+RAM");
    case 0x13:
        return QStringLiteral("MBC3+RAM+BATTERY");
    case 0x19:
        return QStringLiteral("MBC5");
    case 0x1A:
        return QStringLiteral("MBC5+RAM");
    case 0x1B:
        return QStringLiteral("MBC5+RAM+BATTERY");
    case 0x1C:
        return QStringLiteral("MBC5+RUMBLE");
    case 0x1D:
        return QStringLiteral("MBC5+RUMBLE+RAM");
    case 0x1E:
        return QStringLiteral("MBC5+RUMBLE+RAM+BATTERY");
    case 0x20:
        return QStringLiteral("MBC6");
    case 0x22:
        return QStringLiteral("MBC7+SENSOR+RUMBLE+RAM+BATTERY");
    case 0xFC:
        return QStringLiteral("POCKET CAMERA");
    case 0xFD:
        return QStringLiteral("BANDAI TAMA5");
    case 0xFE:
        return QStringLiteral("HuC3");
    case 0xFF:
        return QStringLiteral("HuC1+RAM+BATTERY");
    default:
        return QStringLiteral("unknown");
    }
}

bool isSpecialHardware(quint8 code)
{
    // Only ROM ONLY, MBC1, MBC2, MBC3 and MBC5 with their RAM, battery, timer and rumble variants,
    // and ROM+RAM, count as plain. Everything else is special, including codes cartridgeTypeName
    // does not name, such as 0x07 or 0x14.
    const bool plain = code <= 0x03 || code == 0x05 || code == 0x06 || code == 0x08 ||
                       code == 0x09 || (code >= 0x0F && code <= 0x13) ||
                       (code >= 0x19 && code <= 0x1E);
    return !plain;
}
