// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/selection/SizeAccounting.h"

#include "core/rom/GameInput.h"
#include "core/rom/GameSpan.h"
#include "platform/FileNames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// This file's texts, under one name for translators.
class Text
{
    // Q_DECLARE_TR_FUNCTIONS gives Text a static tr() under the SizeAccounting context; Text is
    // never made, only named as Text::tr.
    Q_DECLARE_TR_FUNCTIONS(SizeAccounting)
};

} // namespace

// Takes the signed room from roomLeft, where a negative value means the selection is over the
// card. It gives the size twice, in Mbit through mbitText and in KiB as bytes / 1024, and picks
// the sentence by the sign. For example, room -65536 gives 65536 bytes, "64 KiB" and the "Too big"
// sentence. A room of exactly 0 counts as room left.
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

// Three cases by the size of the amount: exactly one byte, which needs its own singular text; a
// non-zero amount under 0.005 Mbit, told in bytes; and anything else in Mbit with two decimals.
QString shortRoomText(qint64 selectedBytes, Card card, const QLocale& locale)
{
    const qint64 room = roomLeft(selectedBytes, card);
    const qint64 bytes = room < 0 ? -room : room;
    // Two decimals would round a few bytes to "0.00": a non-zero amount is told in bytes then.
    if (bytes == 1)
        return room < 0 ? Text::tr("1 byte over") : Text::tr("1 byte left");
    // Below 0.005 Mbit the two-decimal form would show "0.00". Zero bytes skips this branch and
    // reads "0.00 Mbit left", since a room of 0 is not negative.
    if (bytes > 0 && toMbit(bytes) < 0.005)
        return room < 0 ? Text::tr("%1 bytes over").arg(bytes)
                        : Text::tr("%1 bytes left").arg(bytes);
    // The locale decides the decimal sign, so a German locale writes "0,83".
    const QString mbit = locale.toString(toMbit(bytes), 'f', 2);
    return room < 0 ? Text::tr("%1 Mbit over").arg(mbit) : Text::tr("%1 Mbit left").arg(mbit);
}

// Returns a message only when the summed lengths fit but placeGames puts the last game's end
// beyond capacityBytes. When the lengths alone are too many, the room texts already say so, and
// the method returns empty. gameToLeaveOut gives an index into spans that is also used on paths,
// so both lists must be in the same order. An index past the end of paths gives an empty file name
// through value().
QString placementAdvice(const QList<GameSpan>& spans, const QStringList& paths, Card card,
                        const QLocale& locale)
{
    qint64 lengths = 0;
    for (const GameSpan& span : spans)
        lengths += span.length;
    const Placement placement = placeGames(spans);
    // Checks the lengths first. A selection too long by its lengths alone gets no placement
    // advice, even though its placement also overflows.
    if (exceedsCard(lengths, card) || placement.end <= capacityBytes(card))
        return {};
    const QString need = mbitText(toMbit(placement.end), locale);
    const std::optional<int> leaveOut = gameToLeaveOut(spans, capacityBytes(card));
    return leaveOut ? Text::tr("The games' lengths fit, but the card starts each game only at a "
                               "multiple of its own size, so their places take %1: leave out %2.")
                          .arg(need, QFileInfo(paths.value(*leaveOut)).fileName())
                    : Text::tr("The games' lengths fit, but the card starts each game only at a "
                               "multiple of its own size, so their places take %1: leave out some "
                               "of the largest games.")
                          .arg(need);
}

QString countText(int count)
{
    return count == 0 ? QString() : QString::number(count);
}

// Counts at most nine ASCII digits after trimming, so the value stays below 10^9 and always fits
// an int. " 12abc" gives 12, and "1234567890" gives 123456789. Non-ASCII digits end the count.
int leadingNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    while (digits < trimmed.size() && digits < 9 && trimmed.at(digits).isDigit() &&
           trimmed.at(digits).unicode() < 128)
        ++digits;
    // With no digits the method returns 0 rather than calling toInt on an empty string.
    return digits == 0 ? 0 : trimmed.left(digits).toInt();
}

// folder is joined to each name as it stands, so it must end with a separator. A file whose length
// cannot be read adds 0.
qint64 sumOfLengths(const QString& folder, const QStringList& names)
{
    qint64 sum = 0;
    for (const QString& name : names)
        sum += gameLength(folder + name).value_or(0);
    return sum;
}

QList<GameSpan> spansOf(const QString& folder, const QStringList& names, const KnownSpan& known)
{
    QList<GameSpan> spans;
    spans.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path = folder + names[i];
        const qint64 length = gameLength(path).value_or(0);
        // An empty KnownSpan function counts as knowing nothing, so every game is measured from
        // its header.
        const std::optional<GameSpan> scanned = known ? known(i) : std::nullopt;
        // A scanned span is used only while the file's length still equals the length the scan
        // saw. Otherwise the file may have changed since the scan.
        if (scanned && scanned->length == length) {
            spans.append(*scanned);
            continue;
        }
        // Unread as yet, or changed since: its header says where it can start, if it is long
        // enough to hold one.
        const std::optional<GameSpan> measured =
            length >= RomHeaderBytes ? measureGame(path) : std::nullopt;
        // When the header read fails, or its length no longer matches the file read a moment
        // before, the span is built from the length alone with no declared size.
        spans.append(measured && measured->length == length ? *measured
                                                            : gameSpan(length, std::nullopt));
    }
    return spans;
}

// gameBytes stays nullopt when no entry is current. count is taken from the names, so it includes
// files whose length could not be read.
Figures workOutFigures(const QString& folder, const QString& currentName,
                       const QStringList& selectedNames, const KnownSpan& known)
{
    Figures figures;
    if (!currentName.isEmpty())
        figures.gameBytes = gameLength(folder + currentName);
    figures.spans = spansOf(folder, selectedNames, known);
    for (const GameSpan& span : figures.spans)
        figures.selectedBytes += span.length;
    figures.placement = placeGames(figures.spans);
    figures.count = static_cast<int>(selectedNames.size());
    return figures;
}
