// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/RomText.h"

#include <QCoreApplication>

namespace {

// This file's texts, under one name for translators.
class Text
{
    // Gives the file's functions tr() under the RomText context.
    Q_DECLARE_TR_FUNCTIONS(RomText)
};

} // namespace

QString hexText(quint64 value, int digits)
{
    // rightJustified pads but never cuts. hexText(0x147, 4) gives "0x0147", while hexText(0x12345,
    // 2) keeps every digit: "0x12345".
    return QStringLiteral("0x%1").arg(
        QString::number(value, 16).toUpper().rightJustified(digits, u'0'));
}

QString colourModeText(ColourMode mode)
{
    // Original breaks out, and so would any value outside the enum; both fall to the plain Game
    // Boy text below.
    switch (mode) {
    case ColourMode::Enhanced:
        return Text::tr("Game Boy Color enhanced");
    case ColourMode::ColourOnly:
        return Text::tr("Game Boy Color only");
    case ColourMode::Original:
        break;
    }
    return Text::tr("Game Boy");
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 KiB = 1024, MiB = 1024 * 1024;
    // The largest whole unit wins. 1 MiB gives "1 MiB", 1.5 MiB gives "1536 KiB", and 40000 is no
    // multiple of 1024, so it gives "40000 bytes".
    if (bytes >= MiB && bytes % MiB == 0)
        return Text::tr("%1 MiB").arg(bytes / MiB);
    if (bytes >= KiB && bytes % KiB == 0)
        return Text::tr("%1 KiB").arg(bytes / KiB);
    return Text::tr("%1 bytes").arg(bytes);
}

QString savesText(const SaveMemory& saves)
{
    switch (saves.kind) {
    case SaveKind::None:
        return Text::tr("none");
    case SaveKind::Battery:
        // A battery whose size the cartridge type leaves open has no bytes.
        return saves.bytes ? Text::tr("battery-backed, %1").arg(sizeText(*saves.bytes))
                           : Text::tr("battery-backed, size not declared");
    case SaveKind::Mbc2BuiltIn:
        return Text::tr("battery-backed, 512 × 4 bits built in");
    case SaveKind::Unknown:
        break;
    }
    return Text::tr("unknown");
}

QString savesShortText(const SaveMemory& saves)
{
    switch (saves.kind) {
    case SaveKind::None:
        return Text::tr("none");
    case SaveKind::Battery:
        // In a column the size alone stands for battery saves; the word "battery" appears only
        // when no size is known.
        return saves.bytes ? sizeText(*saves.bytes) : Text::tr("battery");
    case SaveKind::Mbc2BuiltIn:
        return Text::tr("512×4 bits");
    case SaveKind::Unknown:
        break;
    }
    return Text::tr("unknown");
}

QString featureText(const std::optional<bool>& present)
{
    // nullopt means the feature table could not tell, not that the feature is absent.
    if (!present)
        return Text::tr("unknown");
    return *present ? Text::tr("yes") : Text::tr("no");
}

namespace {

QString hexByte(quint8 value)
{
    return hexText(value, 2);
}

QString titleOrNone(const RomHeader& header)
{
    return header.title.isEmpty() ? Text::tr("(no title)") : header.title;
}

} // namespace

QString romDetails(const RomReport& report)
{
    // An unreadable file gets one line; without a fault the reason is left empty.
    if (report.verdict == RomVerdict::Unreadable)
        return Text::tr("Cannot be read: %1").arg(report.fault ? report.fault->reason : QString());
    QStringList lines;
    if (report.header) {
        const RomHeader& header = *report.header;
        lines << Text::tr("Title: %1").arg(titleOrNone(header))
              << Text::tr("Colour mode: %1").arg(colourModeText(header.colour))
              << Text::tr("Cartridge type: %1 (%2)")
                     .arg(cartridgeTypeName(header.cartridgeType), hexByte(header.cartridgeType));
        // Saves, clock and rumble come from the cartridge type together with the RAM size code.
        const CartridgeFeatures features =
            cartridgeFeatures(header.cartridgeType, header.ramSizeCode);
        lines << Text::tr("Saves: %1").arg(savesText(features.saves))
              << Text::tr("Real-time clock: %1").arg(featureText(features.clock))
              << Text::tr("Rumble: %1").arg(featureText(features.rumble));
        QString onCard = cardSupportText(header.cartridgeType);
        // The clock text is appended only when there is one for this cartridge type.
        if (const QString clock = cardClockText(header.cartridgeType); !clock.isEmpty())
            onCard += QStringLiteral("; ") + clock;
        lines << Text::tr("On the card: %1").arg(onCard);
        // An unknown size code shows its raw byte instead of a size.
        const QString declared = header.romBytes
                                     ? sizeText(*header.romBytes)
                                     : Text::tr("unknown (%1)").arg(hexByte(header.romSizeCode));
        lines << Text::tr("Size: %1 declared, %2 on disk").arg(declared, sizeText(report.length));
        lines
            << (header.headerChecksumOk()
                    ? Text::tr("Header checksum: ok (%1)").arg(hexByte(header.storedHeaderChecksum))
                    : Text::tr("Header checksum: wrong (stored %1, computed %2)")
                          .arg(hexByte(header.storedHeaderChecksum),
                               hexByte(header.computedHeaderChecksum)));
    } else {
        // Without a header there is nothing to describe but the length.
        lines << Text::tr("Size: %1 on disk, too short for a header").arg(sizeText(report.length));
    }
    lines << Text::tr("Verdict: %1").arg(verdictText(report.verdict));
    // The dump line appears only after a DAT lookup was made.
    if (report.dat)
        lines << Text::tr("Dump: %1").arg(datVerdictText(*report.dat));
    const QStringList notes = noteTexts(report.notes);
    if (!notes.isEmpty())
        lines << Text::tr("Notes: %1").arg(notes.join(QStringLiteral("; ")));
    return lines.join(u'\n');
}
