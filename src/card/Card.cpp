// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/Card.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

int capacityMbit(Card card)
{
    // Every card but Mbit16 counts as 4 Mbit.
    return card == Card::Mbit16 ? 16 : 4;
}

// For example, 32768 bytes make 0.25 Mbit.
double toMbit(qint64 bytes)
{
    return static_cast<double>(bytes) / double(MbitBytes);
}

// The decimals come from the magnitude: 12.25 has magnitude 1, so 13 decimals give
// "12.2500000000000", and the trailing zeros and then the point are cut to leave "12.25".
QString plainNumber(double number, const QLocale& locale)
{
    constexpr int significantDigits = 15;
    int decimals = 0;
    // Zero has no logarithm, so it keeps 0 decimals and reads "0".
    if (number != 0.0) {
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(number))));
        decimals = std::max(0, significantDigits - 1 - magnitude);
    }
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = plain.toString(number, 'f', decimals);
    const QString point = plain.decimalPoint();
    // Zeros are cut only behind a decimal point, so "100" keeps its own.
    if (text.contains(point)) {
        while (text.endsWith(plain.zeroDigit()))
            text.chop(plain.zeroDigit().size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

QString mbitText(double mbit, const QLocale& locale)
{
    return plainNumber(mbit, locale) + QStringLiteral(" Mbit");
}

// With nothing selected, the image is the menu area alone: 0.25 Mbit.
double imageMbit(qint64 selectedBytes)
{
    return toMbit(MenuAreaBytes + selectedBytes);
}

bool exceedsCard(qint64 selectedBytes, Card card)
{
    return imageMbit(selectedBytes) > capacityMbit(card);
}

// For example, a 4 Mbit card with nothing selected leaves 524288 - 32768 = 491520 bytes.
qint64 roomLeft(qint64 selectedBytes, Card card)
{
    return capacityBytes(card) - MenuAreaBytes - selectedBytes;
}

bool isGameName(QStringView name)
{
    // Built once from the pattern on first use and reused by every later call.
    static const QRegularExpression game(
        QRegularExpression::wildcardToRegularExpression(GamePattern),
        QRegularExpression::CaseInsensitiveOption);
    return game.match(name).hasMatch();
}
