// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The wildcards a folder is listed by: the games' "*.GB*" and the archives'.
QStringList listingPatterns();

// What the game list shows of a folder's listed files, in their order: every game, and each
// archive that holds exactly one game (only its directory is read).
QStringList listedGames(const QString& folder, const QStringList& files);

// What the image list shows: no archive, since the transfer program sends a plain image.
QStringList listedImages(const QStringList& files);
