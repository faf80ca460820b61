// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/selection/ListedGames.h"

#include "card/Card.h"
#include "core/rom/ArchivedGame.h"
#include "core/rom/GameInput.h"
#include "core/rom/ImageContents.h"
#include "core/rom/ImageGames.h"
#include "platform/FileNames.h"

#include <QSet>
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
    // Every archive is read in one call, by full path, and holdsGame answers each in the same
    // order.
    const QList<bool> holdsGame = readArchivesForListing(archives);
    QStringList games;
    games.reserve(files.size());
    qsizetype archive = 0;
    for (const QString& name : files) {
        // holdsGame is consumed only for archive names, by the same test as the first loop, so
        // files [a.gb, b.zip, c.zip] with holdsGame [false, true] give [a.gb, c.zip].
        if (!isArchiveName(name) || holdsGame[archive++])
            games.append(name);
    }
    return games;
}

GameEntries withImageGames(const QString& folder, const QStringList& names)
{
    // Most folders hold no pack image, and a listing of 100,000 games is not held up for them.
    if (!anyImageRemembered())
        return {names, names};
    const QString prefix = folderPrefix(folder);
    const QStringList paths = imageCandidates(folder, names);
    // One entry per candidate, null where no walk is remembered; candidate below advances only for
    // non-archive names, which keeps it paired with imageCandidates' order.
    const QList<std::shared_ptr<const WalkedImage>> walks = rememberedWalks(paths);
    GameEntries entries;
    entries.names.reserve(names.size());
    entries.texts.reserve(names.size());
    QSet<QString> listed;
    QStringList shown;
    QStringList clashing;
    qsizetype candidate = 0;
    const QString arrow = QStringLiteral(" \u25B8 ");
    for (const QString& name : names) {
        entries.names.append(name);
        entries.texts.append(name);
        if (isArchiveName(name))
            continue;
        const std::shared_ptr<const WalkedImage>& walked = walks[candidate++];
        if (!walked)
            continue;
        // The set of listed names is built only once a walked image turns up, so folders without
        // one never pay for it.
        if (listed.isEmpty())
            listed = QSet<QString>(names.begin(), names.end());
        bool clashes = false;
        const QList<ImageGame>& games = walked->contents.games;
        for (qsizetype n = 1; n <= games.size(); ++n) {
            const QString gameName = imageGamePath(name, int(n));
            // A listed file already bearing this name keeps it: the inner game gets no entry and
            // the image counts as clashing.
            if (listed.contains(gameName)) {
                clashes = true;
                continue;
            }
            const QString& title = games[n - 1].header.title;
            entries.names.append(gameName);
            // A game with an empty title shows its number instead, as in PACK.GB ▸ #2.
            entries.texts.append(name + arrow +
                                 (title.isEmpty() ? u'#' + QString::number(n) : title));
        }
        (clashes ? clashing : shown).append(prefix + name);
    }
    // Each image with a remembered walk is passed once by full path, in clashing when any of its
    // games was skipped above, else in shown.
    takeListedImages(shown, clashing);
    return entries;
}

// Order and filter match withImageGames' loop, which pairs each walk with its name by position.
QStringList imageCandidates(const QString& folder, const QStringList& names)
{
    QStringList paths;
    const QString prefix = folderPrefix(folder);
    for (const QString& name : names) {
        if (!isArchiveName(name))
            paths.append(prefix + name);
    }
    return paths;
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
        // Once stopped says yes, the partial list is dropped and an empty one returned; it is
        // asked only before each file, so a file under way is read to its end.
        if (stopped && stopped())
            return {};
        listed.append({name, int(readImageContents(folderPrefix(folder) + name).games.size())});
    }
    return listed;
}
