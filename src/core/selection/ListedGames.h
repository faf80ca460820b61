// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The wildcards a folder is listed by: the games' "*.GB*" and the archives'.
QStringList listingPatterns();

// What the game list shows of a folder's listed files, in their order: every game, and each
// archive that holds exactly one game (its directory and its game's header are read).
QStringList listedGames(const QString& folder, const QStringList& files);

// The game list's entries: each listed name, and beneath each pack image its games as last
// walked (see walkForListing), in the order the card's menu lists them, named IMAGE#N and shown
// as "IMAGE ▸ TITLE". A listed file of such a name wins over the game it would name. Asks
// nothing of the disk.
struct GameEntries
{
    QStringList names;
    QStringList texts; // as shown, one for each name
};
GameEntries withImageGames(const QString& folder, const QStringList& names);

// The paths of the listed games a walk for pack images reads: all but the archives.
QStringList imageCandidates(const QString& folder, const QStringList& names);

// What the image list shows: no archive, since the transfer program sends a plain image.
QStringList listedImages(const QStringList& files);

// An entry of the image list as the send view shows it.
struct ListedImage
{
    QString name;
    int games = 0; // that a walk over it finds: 0 for a single game or any other file

    friend bool operator==(const ListedImage&, const ListedImage&) = default;
};

// The image list of the send view, in the order given, each told as a pack image or not. Each
// file's headers are read as far as the walk goes; `stopped`, when given, is asked between
// files, and what is given back once it says yes is of no use.
QList<ListedImage> imagesToSend(const QString& folder, const QStringList& images,
                                const std::function<bool()>& stopped = {});
