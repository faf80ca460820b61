// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/selection/SizeAccounting.h"

#include "core/rom/GameInput.h"
#include "platform/FileNames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(SizeAccounting)
};

} // namespace

QString roomLeftText(qint64 selectedBytes, Card card, const QLocale& locale)
{
    const qint64 room = roomLeft(selectedBytes, card);
    const qint64 bytes = room < 0 ? -room : room;
    const QString amount =
        QStringLiteral("%1 (%2 KiB)")
            .arg(mbitText(toMbit(bytes), locale), plainNumber(double(bytes) / 1024.0, locale));
    return room < 0
               ? Text::tr("Too big for the %1 Mbit card, by %2").arg(capacityMbit(card)).arg(amount)
               : Text::tr("Room left on the %1 Mbit card: %2").arg(capacityMbit(card)).arg(amount);
}

QString shortRoomText(qint64 selectedBytes, Card card, const QLocale& locale)
{
    const qint64 room = roomLeft(selectedBytes, card);
    const QString mbit = locale.toString(toMbit(room < 0 ? -room : room), 'f', 2);
    return room < 0 ? Text::tr("%1 Mbit over").arg(mbit) : Text::tr("%1 Mbit left").arg(mbit);
}

QString countText(int count)
{
    return count == 0 ? QString() : QString::number(count);
}

int leadingNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    while (digits < trimmed.size() && digits < 9 && trimmed.at(digits).isDigit() &&
           trimmed.at(digits).unicode() < 128)
        ++digits;
    return digits == 0 ? 0 : trimmed.left(digits).toInt();
}

qint64 sumOfLengths(const QString& folder, const QStringList& names)
{
    qint64 sum = 0;
    for (const QString& name : names)
        sum += gameLength(folder + name).value_or(0);
    return sum;
}

Figures workOutFigures(const QString& folder, const QString& currentName,
                       const QStringList& selectedNames)
{
    Figures figures;
    if (!currentName.isEmpty())
        figures.gameBytes = gameLength(folder + currentName);
    figures.selectedBytes = sumOfLengths(folder, selectedNames);
    figures.count = static_cast<int>(selectedNames.size());
    return figures;
}
