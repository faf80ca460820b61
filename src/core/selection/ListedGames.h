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
