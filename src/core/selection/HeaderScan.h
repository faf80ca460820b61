// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rom/DatCatalogue.h"
#include "core/rom/RomFile.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// What the game list learns of each game and how it tells it, apart from the list itself.

// Reads one game as the list shows it: its header against the menu area (the template's first
// 32 KiB, empty when there is none), and with a catalogue every byte, for its dump.
RomReport scanGame(const QString& path, const QByteArray& menuArea,
                   const DatCatalogue* catalogue = nullptr);

// What a header read cannot tell of an archive, and the scan finds out once every header is
// told: whether its game unpacks whole (see unpackArchived). The report of one that does not;
// nullopt for one that does, for one whose header read failed already, and for a plain file.
std::optional<RomReport> archiveFault(const QString& path, const QByteArray& menuArea);

// The verdict in words as the list tells it, "Warning: " first when the game will not work; a
// bad dump's header is often sound, and then the dump is what there is to say.
struct ListedVerdict
{
    QString description;
    bool warn = false;
};
ListedVerdict listedVerdict(const RomReport& report);

// What the list tells of a pack image or a game inside one beyond its header, as last walked:
// "A pack image: its 3 games are listed beneath it.", "Game 2 of the pack image GB-IMG.GB, at
// 0x010000."; empty for any other file.
QString imageNote(const QString& path);

// Who looks a listing's dumps up: nobody without lists, the scan for a folder small enough,
// else the list as games are selected or their tooltips asked for.
enum class DumpLookUp { Unknown, Nobody, Scan, OnDemand };
// Above this the folder's dumps are looked up only as they are wanted.
inline constexpr qint64 WholeFolderBytes = 256LL << 20;
// `folderBytes` is asked only when the lists hold games: it measures every file.
DumpLookUp dumpLookUpFor(const DatCatalogue& catalogue, const std::function<qint64()>& folderBytes);
