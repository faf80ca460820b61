// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

// What the flash card is: the facts every other part of the tool builds on.

// The head of every pack image: the menu template's first bytes, which carry the card's menu
// code. The first game begins right behind it.
inline constexpr qint64 MenuAreaBytes = 32768;

// The menu template that comes with the card, in the program folder (found whatever its case).
inline const QString MenuTemplateName = QStringLiteral("Dorvel.16m");

// The transfer program, in the program folder (found whatever its case).
inline const QString TransferProgramName = QStringLiteral("GBT");

// The user's guide of the card kit, in the program folder (found whatever its case).
inline const QString ReadMeName = QStringLiteral("ReadMe.TXT");

// The games and the pack images, as the game list and the image list show them (letter case
// ignored).
inline const QString GamePattern = QStringLiteral("*.GB*");
// Whether a file's name matches GamePattern, letter case ignored, as the lists match it.
bool isGameName(QStringView name);

enum class Card { Mbit4, Mbit16 };

// The unit sizes are shown in.
inline constexpr qint64 MbitBytes = 131072;

// What the card holds, in Mbit and in bytes.
int capacityMbit(Card card);
inline qint64 capacityBytes(Card card)
{
    return capacityMbit(card) * MbitBytes;
}

double toMbit(qint64 bytes);

// "12,25" under a comma locale: no grouping, no trailing zeros, at most 15 significant
// digits, and never an exponent, so a file of a few bytes still reads as a plain number.
QString plainNumber(double number, const QLocale& locale = QLocale());

// "12,25 Mbit" under a comma locale: no grouping, no trailing zeros, at most 15 significant
// digits, and never an exponent, so a file of a few bytes still reads as a plain number.
QString mbitText(double mbit, const QLocale& locale = QLocale());

// What the selected games make, menu area included, in Mbit.
double imageMbit(qint64 selectedBytes);

bool exceedsCard(qint64 selectedBytes, Card card);

// The bytes the card holds beyond the menu area and the selected games: negative when the
// image is too big for it.
qint64 roomLeft(qint64 selectedBytes, Card card);
