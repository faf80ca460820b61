// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/Card.h"
#include "card/Placement.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// "Room left on the 16 Mbit card: 3,75 Mbit (480 KiB)", or "Too big for the 4 Mbit card, by
// 0,5 Mbit (64 KiB)", with the number rules of mbitText.
QString roomLeftText(qint64 selectedBytes, Card card, const QLocale& locale = QLocale());
// The same, short enough for the window's right column: "7.75 Mbit left", "0.83 Mbit over".
QString shortRoomText(qint64 selectedBytes, Card card, const QLocale& locale = QLocale());

// Why games whose lengths fit the card still make too big an image: the card starts each game
// only at a multiple of its size, so the places they need add up to more. Names the game to
// leave out (by file name) when leaving one out is enough. Empty when the lengths alone do
// not fit either, or the image fits.
QString placementAdvice(const QList<GameSpan>& spans, const QStringList& paths, Card card,
                        const QLocale& locale = QLocale());

// The number-of-games text: empty rather than "0" when nothing is selected.
QString countText(int count);

// The whole number a text begins with, 0 when it begins with none.
int leadingNumber(const QString& text);

// What the selection view shows for the games picked in one folder.
struct Figures
{
    std::optional<qint64> gameBytes; // the current entry's length, if it can be read
    qint64 selectedBytes = 0;        // the lengths; unreadable files count as empty
    int count = 0;
    QList<GameSpan> spans; // the selected games', in list order
    Placement placement;   // where they go on the card

    // What the image takes beside the menu area: the room the placed games take.
    qint64 placedBytes() const { return placement.end - MenuAreaBytes; }
};

// What the header scan read of the `index`-th selected game: its span, or nullopt when it has
// not read it. The figures trust it only while the game's length is the same.
using KnownSpan = std::function<std::optional<GameSpan>(qsizetype index)>;

// `folder` is a folder prefix; names are bare file names in it.
qint64 sumOfLengths(const QString& folder, const QStringList& names);
// Each game's span, measured now: a length as sumOfLengths takes it, and a declared size as
// `known` tells it or, where it cannot, the game's header.
QList<GameSpan> spansOf(const QString& folder, const QStringList& names,
                        const KnownSpan& known = {});
Figures workOutFigures(const QString& folder, const QString& currentName,
                       const QStringList& selectedNames, const KnownSpan& known = {});
