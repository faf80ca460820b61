// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/Placement.h"

#include "card/Card.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>

namespace {

qint64 powerOfTwoAtLeast(qint64 length)
{
    qint64 power = 1;
    while (power < length && power < (qint64(1) << 62))
        power <<= 1;
    return power;
}

} // namespace

qint64 gameAlignment(std::optional<qint64> declaredBytes, qint64 length)
{
    const qint64 wanted =
        declaredBytes && *declaredBytes > 0 ? *declaredBytes : powerOfTwoAtLeast(length);
    return std::max(wanted, MenuStepBytes);
}

bool startsOnCard(qint64 offset, qint64 alignment)
{
    return offset % MenuStepBytes == 0 && alignment > 0 && offset % alignment == 0;
}

QList<int> Placement::unstartable(const QList<GameSpan>& games) const
{
    QList<int> found;
    for (qsizetype i = 0; i < games.size() && i < offsets.size(); ++i) {
        if (games[i].length > 0 && !startsOnCard(offsets[i], games[i].alignment))
            found.append(int(i));
    }
    return found;
}

QList<int> Placement::menuOrder(const QList<GameSpan>& games) const
{
    QList<int> order;
    for (qsizetype i = 0; i < games.size() && i < offsets.size(); ++i) {
        if (games[i].length > 0)
            order.append(int(i));
    }
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return offsets[a] < offsets[b]; });
    return order;
}

bool Placement::reordered(const QList<GameSpan>& games) const
{
    const QList<int> order = menuOrder(games);
    return !std::is_sorted(order.begin(), order.end());
}

Placement placeGames(const QList<GameSpan>& games, Layout layout)
{
    Placement placement;
    placement.offsets.resize(games.size());
    qint64 at = MenuAreaBytes;
    bool startsEach = true;
    for (qsizetype i = 0; i < games.size(); ++i) {
        placement.offsets[i] = at;
        if (games[i].length > 0 && !startsOnCard(at, games[i].alignment))
            startsEach = false;
        at += games[i].length;
    }
    placement.end = at;
    if (layout == Layout::Listed || startsEach)
        return placement;

    placement.listed = false;
    QList<int> order;
    order.reserve(games.size());
    for (qsizetype i = 0; i < games.size(); ++i) {
        if (games[i].length > 0)
            order.append(int(i));
    }
    std::stable_sort(order.begin(), order.end(),
                     [&games](int a, int b) { return games[a].alignment > games[b].alignment; });

    // The free places, start to end. Every game placed so far starts at a multiple of the
    // alignment being placed, so each end but the last is one too: a game no longer than its
    // alignment fits wherever a multiple of it is free, and a free place passed over for one
    // game of an alignment is no use to the next of the same.
    constexpr qint64 Open = std::numeric_limits<qint64>::max();
    std::map<qint64, qint64> free{{MenuAreaBytes, Open}};
    placement.end = MenuAreaBytes;
    auto cursor = free.begin();
    qint64 cursorAlignment = 0;
    for (const int index : order) {
        const GameSpan& game = games[index];
        const qint64 alignment = game.alignment;
        if (alignment != cursorAlignment) {
            cursor = free.begin();
            cursorAlignment = alignment;
        }
        const auto fits = [&](const std::pair<const qint64, qint64>& place) {
            const qint64 start = alignUp(place.first, alignment);
            return start < place.second && game.length <= place.second - start;
        };
        auto place = cursor;
        if (game.length <= alignment) {
            while (!fits(*cursor))
                ++cursor;
            place = cursor;
        } else {
            while (!fits(*place))
                ++place;
        }
        const qint64 gapStart = place->first;
        const qint64 gapEnd = place->second;
        const qint64 start = alignUp(gapStart, alignment);
        const qint64 end = start + game.length;
        const bool wasCursor = place == cursor;
        auto next = free.erase(place);
        if (end < gapEnd)
            next = free.emplace_hint(next, end, gapEnd);
        if (gapStart < start)
            free.emplace_hint(next, gapStart, start);
        if (wasCursor)
            cursor = next;
        placement.offsets[index] = start;
        placement.end = std::max(placement.end, end);
    }
    // An empty game takes no room: it stands behind the menu area, as the first would.
    for (qsizetype i = 0; i < games.size(); ++i) {
        if (games[i].length == 0)
            placement.offsets[i] = MenuAreaBytes;
    }
    return placement;
}

std::optional<int> gameToLeaveOut(const QList<GameSpan>& games, qint64 capacity, Layout layout)
{
    QList<int> candidates;
    for (qsizetype i = 0; i < games.size(); ++i) {
        if (games[i].length > 0)
            candidates.append(int(i));
    }
    std::stable_sort(candidates.begin(), candidates.end(), [&games](int a, int b) {
        return games[a].alignment != games[b].alignment ? games[a].alignment > games[b].alignment
                                                        : games[a].length > games[b].length;
    });
    // Each try places every game: a few of the largest are enough to find one that helps.
    constexpr qsizetype MostTries = 64;
    for (const int candidate : candidates.first(std::min(candidates.size(), MostTries))) {
        QList<GameSpan> others = games;
        others.removeAt(candidate);
        if (placeGames(others, layout).end <= capacity)
            return candidate;
    }
    return std::nullopt;
}
