// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/RomVerdict.h"

#include "card/Card.h"
#include "core/rom/CartridgeCodes.h"

#include <QCoreApplication>

namespace {

// This file's texts, under one name for translators.
class Text
{
    // Gives the file's functions tr() under the RomVerdict context.
    Q_DECLARE_TR_FUNCTIONS(RomVerdict)
};

bool isPowerOfTwo(qint64 n)
{
    // Clearing the lowest set bit leaves zero only for a power of two, so 8 & 7 is 0 but 12 & 11
    // is 8. Zero and negative values are excluded first.
    return n > 0 && (n & (n - 1)) == 0;
}

} // namespace

bool isSerious(RomVerdict verdict)
{
    // Everything but Good counts, PackImage and Unreadable included.
    return verdict != RomVerdict::Good;
}

QString verdictText(RomVerdict verdict)
{
    switch (verdict) {
    case RomVerdict::Unreadable:
        return Text::tr("cannot be read");
    case RomVerdict::NotARom:
        return Text::tr("not a Game Boy ROM");
    case RomVerdict::WillNotStart:
        return Text::tr("will not start");
    case RomVerdict::PackImage:
        return Text::tr("pack image");
    case RomVerdict::Good:
        break;
    }
    return Text::tr("good");
}

QString noteText(RomNote note)
{
    switch (note) {
    case RomNote::LengthDiffers:
        return Text::tr("length differs from the declared ROM size");
    case RomNote::NotPowerOfTwo:
        return Text::tr("length is not 32 KiB times a power of two");
    case RomNote::UnknownRomSize:
        return Text::tr("unknown ROM size code");
    case RomNote::ColourOnly:
        return Text::tr("runs on the Game Boy Color only");
    case RomNote::SpecialHardware:
        return Text::tr("special cartridge hardware");
    case RomNote::TooBigFor4Mbit:
        return Text::tr("too big for the 4 Mbit card beside the menu");
    case RomNote::TooBigForAnyCard:
        break;
    }
    return Text::tr("too big for either card beside the menu");
}

QStringList noteTexts(RomNotes notes)
{
    QStringList texts;
    // The texts follow this fixed list, which matches the bit order, whatever order the notes were
    // set in.
    for (const RomNote note :
         {RomNote::LengthDiffers, RomNote::NotPowerOfTwo, RomNote::UnknownRomSize,
          RomNote::ColourOnly, RomNote::SpecialHardware, RomNote::TooBigFor4Mbit,
          RomNote::TooBigForAnyCard}) {
        if (notes.testFlag(note))
            texts.append(noteText(note));
    }
    return texts;
}

Judgement judge(const std::optional<RomHeader>& header, qint64 length, bool startsWithMenuArea)
{
    Judgement judgement;
    // A missing header and a wrong logo both mean no Game Boy ROM, and no notes are added.
    if (!header || !header->logoOk) {
        judgement.verdict = RomVerdict::NotARom;
        return judgement;
    }
    // A wrong header checksum takes precedence over a menu-area match, so a broken pack image
    // still reads as unstartable.
    judgement.verdict = !header->headerChecksumOk() ? RomVerdict::WillNotStart
                        : startsWithMenuArea        ? RomVerdict::PackImage
                                                    : RomVerdict::Good;

    RomNotes& notes = judgement.notes;
    // The length is compared with the declared size only when the size code names one.
    if (!header->romBytes)
        notes |= RomNote::UnknownRomSize;
    else if (length != *header->romBytes)
        notes |= RomNote::LengthDiffers;
    // Length must be 32 KiB times a power of two. 96 KiB is three units and gets the note, as does
    // 40000 bytes, which is no whole number of units.
    if (length % RomUnit != 0 || !isPowerOfTwo(length / RomUnit))
        notes |= RomNote::NotPowerOfTwo;
    if (header->colour == ColourMode::ColourOnly)
        notes |= RomNote::ColourOnly;
    if (isSpecialHardware(header->cartridgeType))
        notes |= RomNote::SpecialHardware;
    // At most one size note is set: too big for the 16 Mbit card excludes the 4 Mbit note.
    if (exceedsCard(length, Card::Mbit16))
        notes |= RomNote::TooBigForAnyCard;
    else if (exceedsCard(length, Card::Mbit4))
        notes |= RomNote::TooBigFor4Mbit;
    return judgement;
}
