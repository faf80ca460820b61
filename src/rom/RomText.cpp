// SPDX-License-Identifier: GPL-3.0-or-later
#include "RomText.h"

QString hexText(quint64 value, int digits)
{
    return QStringLiteral("0x%1").arg(
        QString::number(value, 16).toUpper().rightJustified(digits, u'0'));
}

QString colourModeText(ColourMode mode)
{
    switch (mode) {
    case ColourMode::Enhanced:
        return QStringLiteral("Game Boy Color enhanced");
    case ColourMode::ColourOnly:
        return QStringLiteral("Game Boy Color only");
    // Original breaks out of the switch so that it shares the plain "Game Boy" text below with any
    // value outside the three named ones.
    case ColourMode::Original:
        break;
    }
    return QStringLiteral("Game Boy");
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 KiB = 1024, MiB = 1024 * 1024;
    // Uses the largest unit that divides the size exactly. For example, 1572864 is not a whole
    // number of MiB but is exactly 1536 KiB, so it prints "1536 KiB"; 1536 is not a whole number
    // of KiB, so it prints "1536 bytes"; zero and negative sizes always print in bytes.
    if (bytes >= MiB && bytes % MiB == 0)
        return QStringLiteral("%1 MiB").arg(bytes / MiB);
    if (bytes >= KiB && bytes % KiB == 0)
        return QStringLiteral("%1 KiB").arg(bytes / KiB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString savesText(const SaveMemory& saves)
{
    switch (saves.kind) {
    case SaveKind::None:
        return QStringLiteral("none");
    case SaveKind::Battery:
        // A battery cartridge whose header gives no RAM size is still reported as battery-backed,
        // without a size.
        return saves.bytes ? QStringLiteral("battery-backed, %1").arg(sizeText(*saves.bytes))
                           : QStringLiteral("battery-backed, size not declared");
    case SaveKind::Mbc2BuiltIn:
        return QStringLiteral("battery-backed, 512 \u00D7 4 bits built in");
    case SaveKind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString savesShortText(const SaveMemory& saves)
{
    switch (saves.kind) {
    case SaveKind::None:
        return QStringLiteral("none");
    case SaveKind::Battery:
        // Covers the same cases as savesText in fewer words; a battery with no declared size reads
        // just "battery".
        return saves.bytes ? sizeText(*saves.bytes) : QStringLiteral("battery");
    case SaveKind::Mbc2BuiltIn:
        return QStringLiteral("512\u00D74 bits");
    case SaveKind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString featureText(const std::optional<bool>& present)
{
    // An empty optional means the feature could not be determined, which is shown apart from a
    // known "no".
    if (!present)
        return QStringLiteral("unknown");
    return *present ? QStringLiteral("yes") : QStringLiteral("no");
}

namespace {

QString hexByte(quint8 value)
{
    return hexText(value, 2);
}

QString titleOrNone(const RomHeader& header)
{
    // An empty title gets a placeholder, so the line never ends in a bare colon.
    return header.title.isEmpty() ? QStringLiteral("(no title)") : header.title;
}

} // namespace

QString romDetails(const RomReport& report)
{
    // An unreadable ROM gets a single line; with no fault recorded the reason is empty and the
    // text ends after the colon.
    if (report.verdict == RomVerdict::Unreadable)
        return QStringLiteral("Cannot be read: %1")
            .arg(report.fault ? report.fault->reason : QString());
    QStringList lines;
    if (report.header) {
        const RomHeader& header = *report.header;
        lines << QStringLiteral("Title: %1").arg(titleOrNone(header))
              << QStringLiteral("Colour mode: %1").arg(colourModeText(header.colour))
              << QStringLiteral("Cartridge type: %1 (%2)")
                     .arg(cartridgeTypeName(header.cartridgeType), hexByte(header.cartridgeType));
        // Saves, clock and rumble are not stored in the header but derived from the cartridge type
        // and RAM size codes together.
        const CartridgeFeatures features =
            cartridgeFeatures(header.cartridgeType, header.ramSizeCode);
        lines << QStringLiteral("Saves: %1").arg(savesText(features.saves))
              << QStringLiteral("Real-time clock: %1").arg(featureText(features.clock))
              << QStringLiteral("Rumble: %1").arg(featureText(features.rumble));
        // When the size code maps to no byte count, the raw code is shown so the odd value can
        // still be seen.
        const QString declared =
            header.romBytes ? sizeText(*header.romBytes)
                            : QStringLiteral("unknown (%1)").arg(hexByte(header.romSizeCode));
        lines << QStringLiteral("Size: %1 declared, %2 on disk")
                     .arg(declared, sizeText(report.length));
        // Shows the stored checksum when it matches; on a mismatch both bytes are shown so they
        // can be compared.
        lines << (header.headerChecksumOk()
                      ? QStringLiteral("Header checksum: ok (%1)")
                            .arg(hexByte(header.storedHeaderChecksum))
                      : QStringLiteral("Header checksum: wrong (stored %1, computed %2)")
                            .arg(hexByte(header.storedHeaderChecksum),
                                 hexByte(header.computedHeaderChecksum)));
    } else {
        lines << QStringLiteral("Size: %1 on disk, too short for a header")
                     .arg(sizeText(report.length));
    }
    lines << QStringLiteral("Verdict: %1").arg(verdictText(report.verdict));
    // The dump line appears only when the report holds a dat verdict.
    if (report.dat)
        lines << QStringLiteral("Dump: %1").arg(datVerdictText(*report.dat));
    const QStringList notes = noteTexts(report.notes);
    if (!notes.isEmpty())
        lines << QStringLiteral("Notes: %1").arg(notes.join(QStringLiteral("; ")));
    // Lines are joined with single newlines and no trailing one.
    return lines.join(u'\n');
}
