// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/RomHeader.h"

#include "core/rom/CartridgeCodes.h"

#include <cstring>

namespace {

constexpr int LogoAt = 0x104;
// The 48 bytes at LogoAt are compared with this table byte for byte; any difference leaves logoOk
// false.
constexpr unsigned char Logo[48] = {
    0xCE, 0xED, 0x66, 0x66, 0xCC, 0x0D, 0x00, 0x0B, 0x03, 0x73, 0x00, 0x83, 0x00, 0x0C, 0x00, 0x0D,
    0x00, 0x08, 0x11, 0x1F, 0x88, 0x89, 0x00, 0x0E, 0xDC, 0xCC, 0x6E, 0xE6, 0xDD, 0xDD, 0xD9, 0x99,
    0xBB, 0xBB, 0x67, 0x63, 0x6E, 0x0E, 0xEC, 0xCC, 0xDD, 0xDC, 0x99, 0x9F, 0xBB, 0xB9, 0x33, 0x3E};
constexpr int TitleAt = 0x134;
constexpr int MakerCodeAt = 0x13F;
constexpr int ColourFlagAt = 0x143;
constexpr int SgbFlagAt = 0x146;
constexpr int CartridgeTypeAt = 0x147;
constexpr int RomSizeAt = 0x148;
constexpr int RamSizeAt = 0x149;
constexpr int OldLicenseeAt = 0x14B;
constexpr int HeaderChecksumAt = 0x14D;

quint8 byteAt(const QByteArray& bytes, int offset)
{
    return quint8(bytes.at(offset));
}

// Reads from TitleAt up to, but not including, end, and stops at the first zero byte. Any byte
// outside printable ASCII becomes '?', and trailing spaces are trimmed.
QString titleText(const QByteArray& start, int end)
{
    QString title;
    for (int at = TitleAt; at < end; ++at) {
        const quint8 c = byteAt(start, at);
        if (c == 0)
            break;
        title.append(c >= 0x20 && c < 0x7F ? QChar(c) : QChar(u'?'));
    }
    while (title.endsWith(u' '))
        title.chop(1);
    return title;
}

QString makerCodeText(const QByteArray& start)
{
    QString code;
    for (int at = MakerCodeAt; at < MakerCodeAt + 4; ++at) {
        const quint8 c = byteAt(start, at);
        // All four bytes must be uppercase letters or digits, or no maker code is kept at all.
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return {};
        code.append(QChar(c));
    }
    return code;
}

} // namespace

quint8 headerChecksum(const QByteArray& start)
{
    quint8 x = 0;
    // Subtracts each byte plus one, wrapping modulo 256. Over the 25 bytes 0x134..0x14C, all zero,
    // this gives 0 - 25, which is 0xE7.
    for (int at = TitleAt; at < HeaderChecksumAt; ++at)
        x = quint8(x - byteAt(start, at) - 1);
    return x;
}

RomHeader parseRomHeader(const QByteArray& start)
{
    // byteAt does no bounds check, so the caller must supply at least RomHeaderBytes bytes.
    Q_ASSERT(start.size() >= RomHeaderBytes);
    RomHeader header;
    header.logoOk = std::memcmp(start.constData() + LogoAt, Logo, sizeof Logo) == 0;
    const quint8 colourFlag = byteAt(start, ColourFlagAt);
    // Newer games gave the title's last byte to the colour flag.
    const bool newer = colourFlag & 0x80;
    // With the flag's high bit set, the title stops before 0x143; otherwise that byte can still be
    // part of the title.
    header.title = titleText(start, newer ? ColourFlagAt : ColourFlagAt + 1);
    // Newer licensees (0x33) put a maker code in the title's last four bytes.
    if (newer && byteAt(start, OldLicenseeAt) == 0x33)
        header.makerCode = makerCodeText(start);
    header.colourFlag = colourFlag;
    // Only exact values count. A flag such as 0x84 has the high bit set, so it shortens the title,
    // yet it is still treated as Original here.
    header.colour = colourFlag == 0xC0   ? ColourMode::ColourOnly
                    : colourFlag == 0x80 ? ColourMode::Enhanced
                                         : ColourMode::Original;
    // Super Game Boy support needs both the flag 0x03 and old licensee 0x33.
    header.sgb = byteAt(start, SgbFlagAt) == 0x03 && byteAt(start, OldLicenseeAt) == 0x33;
    header.cartridgeType = byteAt(start, CartridgeTypeAt);
    header.romSizeCode = byteAt(start, RomSizeAt);
    header.ramSizeCode = byteAt(start, RamSizeAt);
    header.romBytes = romSizeBytes(header.romSizeCode);
    header.ramBytes = ramSizeBytes(header.ramSizeCode);
    header.storedHeaderChecksum = byteAt(start, HeaderChecksumAt);
    header.computedHeaderChecksum = headerChecksum(start);
    // Stored big-endian: high byte first.
    header.storedGlobalChecksum =
        quint16(byteAt(start, GlobalChecksumAt) << 8 | byteAt(start, GlobalChecksumAt + 1));
    return header;
}
