// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/selection/ListedGames.h"

#include "card/Card.h"
#include "core/rom/ArchivedGame.h"
#include "core/rom/GameInput.h"
#include "core/rom/ImageContents.h"
#include "platform/FileNames.h"

#include <algorithm>

QStringList listingPatterns()
{
    return QStringList{GamePattern} + ArchivePatterns;
}

QStringList listedGames(const QString& folder, const QStringList& files)
{
    QStringList archives;
    for (const QString& name : files) {
        if (isArchiveName(name))
            archives.append(folderPrefix(folder) + name);
    }
    const QList<bool> holdsGame = readArchivesForListing(archives);
    QStringList games;
    games.reserve(files.size());
    qsizetype archive = 0;
    for (const QString& name : files) {
        if (!isArchiveName(name) || holdsGame[archive++])
            games.append(name);
    }
    return games;
}

QStringList listedImages(const QStringList& files)
{
    QStringList images = files;
    images.removeIf([](const QString& name) { return isArchiveName(name); });
    return images;
}

QList<ListedImage> imagesToSend(const QString& folder, const QStringList& images,
                                const std::function<bool()>& stopped)
{
    QList<ListedImage> listed;
    listed.reserve(images.size());
    for (const QString& name : images) {
        if (stopped && stopped())
            return {};
        listed.append({name, int(readImageContents(folderPrefix(folder) + name).games.size())});
    }
    return listed;
}
