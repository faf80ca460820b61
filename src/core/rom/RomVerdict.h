// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rom/RomHeader.h"

#include <QFlags>
#include <QString>
#include <QStringList>
#include <optional>

// Most serious first; the order of the enumerators is the order of precedence.
enum class RomVerdict {
    Unreadable,   // missing, no regular file, or a read failed
    NotARom,      // shorter than the header, or no logo
    WillNotStart, // logo right, header checksum wrong
    PackImage,    // its menu area is the menu template's
    Good,
};

// Notes that stop nothing.
enum class RomNote {
    LengthDiffers = 0x01,  // from the declared ROM size
    NotPowerOfTwo = 0x02,  // not 32 KiB times a power of two
    UnknownRomSize = 0x04, // the size code names no size
    ColourOnly = 0x08,
    SpecialHardware = 0x10,
    TooBigFor4Mbit = 0x20,   // beside the menu; fits the 16 Mbit card
    TooBigForAnyCard = 0x40, // beside the menu, even on the 16 Mbit card
};
Q_DECLARE_FLAGS(RomNotes, RomNote)
Q_DECLARE_OPERATORS_FOR_FLAGS(RomNotes)

// The verdicts worth a warning before a pack: a game that cannot be read is one too, since a
// write that met it would leave it out or fail.
bool isSerious(RomVerdict verdict);

QString verdictText(RomVerdict verdict);
QString noteText(RomNote note);
QStringList noteTexts(RomNotes notes);

struct Judgement
{
    RomVerdict verdict = RomVerdict::Unreadable;
    RomNotes notes;
};

// The verdict and notes for a file that could be read: its header (nullopt when it is shorter
// than one), its length, and whether its first 32 KiB equal the menu template's.
Judgement judge(const std::optional<RomHeader>& header, qint64 length, bool startsWithMenuArea);
