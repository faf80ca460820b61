// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <optional>

// Where on the card a game can start. The menu looks for a game header at every 32 KiB step
// behind itself. To start a game, it writes the game's first bank into the mapper, which ORs
// it into every bank the game selects from then on: a game sees all of its own banks only when
// it starts at a multiple of its own ROM size.

// The steps at which the menu looks for a game.
inline constexpr qint64 MenuStepBytes = 32 * 1024;

// The first multiple of `alignment` at or after `value`.
inline constexpr qint64 alignUp(qint64 value, qint64 alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// What a game needs of its place: its length, and the multiple it must start at.
struct GameSpan
{
    qint64 length = 0;
    qint64 alignment = MenuStepBytes;
};

// The ROM size the header declares, at least one menu step; for a file with no valid
// declaration (nullopt), its length rounded up to a power of two.
qint64 gameAlignment(std::optional<qint64> declaredBytes, qint64 length);

// Whether the card can start a game at `offset`: a menu step, and a multiple of its alignment.
bool startsOnCard(qint64 offset, qint64 alignment);

enum class Layout {
    Card,   // every game where the card can start it, in the least room
    Listed, // one game after another in the order given, with no gap: for a mapper that
            // needs no alignment, or to compare with images made so
};

struct Placement
{
    QList<qint64> offsets; // one for each game, in the order given; an empty game takes no
                           // room wherever it stands
    qint64 end = 0;        // behind the last byte of the game placed last, or of the menu area
    bool listed = true;    // one game after another in the order given

    // The games the card cannot start where they stand (only in the listed layout), by index.
    QList<int> unstartable(const QList<GameSpan>& games) const;
    // The indexes of the games that take room, in the order the card's menu lists them.
    QList<int> menuOrder(const QList<GameSpan>& games) const;
    // Whether the menu lists them in another order than the one given.
    bool reordered(const QList<GameSpan>& games) const;
};

// One game after another from behind the menu area where that already starts every game; else
// the largest alignment first, each into the lowest free place that fits it (equal ones in the
// order given), which leaves no gap a later game could have filled.
Placement placeGames(const QList<GameSpan>& games, Layout layout = Layout::Card);

// A game whose leaving out lets the others fit in `capacity` bytes, the one with the largest
// alignment first; nullopt when no one game does.
std::optional<int> gameToLeaveOut(const QList<GameSpan>& games, qint64 capacity,
                                  Layout layout = Layout::Card);
