// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/image/PackImage.h"
#include "core/rom/ConsoleMode.h"
#include "core/rom/DatCatalogue.h"
#include "core/rom/RomFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A pack holds two games or more: the window and dorvel-cli refuse fewer.
inline constexpr qsizetype FewestGames = 2;

// What stands against packing the collected games, or is worth knowing before, worked out the
// same way for the window's question and dorvel-cli's messages.
struct PackConcern
{
    QStringList games;    // their paths, as collected or given; one for a serious concern
    QString text;         // "will not start", "uses a real-time clock"
    bool serious = false; // the game will not work; otherwise a note on what it will meet
    QString brief;        // a note in a few words: "2 keep saves"
};

struct PackCheck
{
    // The serious concerns in the order of the games, then the notes.
    QList<PackConcern> concerns;

    bool hasSerious() const;
};

// A game fit to pack, with what its header asks of the card.
struct NotedGame
{
    QString game;
    GameTraits traits;
};

// What the games will meet on a multi-game card: one note per kind, naming its games in order,
// after a serious concern for each colour-only game behind a monochrome menu, which will not
// run. Without a menu mode (the template's header is not valid) nothing is said of console
// modes.
QList<PackConcern> packNotes(const QList<NotedGame>& games, const std::optional<MenuMode>& menu);

// The pack check in its three steps, so that a game's bytes are read once, whenever the DAT
// check needs them: the headers, then the dumps, then the verdict.

// Each game's header read against the menu area (the template's first 32 KiB, empty when
// there is none), and an archive's game unpacked whole (see unpackArchived), on every core.
QList<RomReport> readPackGames(const QStringList& games, const QByteArray& menuArea);

// Looks up the dump of each game that may work and has none yet, on every core. `copied`, the
// games' CRC32s as a PackWriter summed them while copying, in their order, spares reading a
// game again for it.
void lookUpDumps(QList<RomReport>& reports, const DatCatalogue& catalogue,
                 const QList<std::optional<CopiedCrc>>& copied = {});

// A game whose verdict is serious is a concern, and so is one the DAT files list as a bad
// dump; the others are weighed by packNotes against the menu area's header.
PackCheck judgePack(const QList<RomReport>& reports, const QByteArray& menuArea);

// The three steps at once. `lookedUp`, in the games' order, holds the dumps the game list has
// already looked up, which are not looked up again.
PackCheck checkPack(const QStringList& games, const QByteArray& menuArea,
                    const DatCatalogue& catalogue = {},
                    const QList<std::optional<DatMatch>>& lookedUp = {});

// "NAME: will not start" for a serious concern, "uses a real-time clock: NAMES" for a note.
QString concernLine(const PackConcern& concern, const QString& names);

// The notes among the concerns, a line each under a heading, their games by file name and at
// most ten a note; empty when there is none.
QString notesText(const QList<PackConcern>& concerns);

// The notes as a few words each on one line ("On the card: 2 keep saves; 1 with a clock"),
// games that will not run counted first; empty when there is none.
QString notesLine(const QList<PackConcern>& concerns);

// The window's question: the serious concerns by file name, at most 20 of them and then
// "and N more", then the notes.
QString packQuestion(const PackCheck& check);
