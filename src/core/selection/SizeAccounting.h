// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/Card.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

// "Room left on the 16 Mbit card: 3,75 Mbit (480 KiB)", or "Too big for the 4 Mbit card, by
// 0,5 Mbit (64 KiB)", with the number rules of mbitText.
QString roomLeftText(qint64 selectedBytes, Card card, const QLocale& locale = QLocale());
// The same, short enough for the window's right column: "7.75 Mbit left", "0.83 Mbit over".
QString shortRoomText(qint64 selectedBytes, Card card, const QLocale& locale = QLocale());

// The number-of-games text: empty rather than "0" when nothing is selected.
QString countText(int count);

// The whole number a text begins with, 0 when it begins with none.
int leadingNumber(const QString& text);

// What the selection view shows for the games picked in one folder.
struct Figures
{
    std::optional<qint64> gameBytes; // the current entry's length, if it can be read
    qint64 selectedBytes = 0;        // unreadable files count as empty
    int count = 0;
};

// `folder` is a folder prefix; names are bare file names in it.
qint64 sumOfLengths(const QString& folder, const QStringList& names);
Figures workOutFigures(const QString& folder, const QString& currentName,
                       const QStringList& selectedNames);
