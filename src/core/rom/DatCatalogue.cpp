// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/DatCatalogue.h"

#include "core/rom/DatCache.h"
#include "platform/FileNames.h"
#include "platform/StateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(DatCatalogue)
};

} // namespace

QString datVerdictText(const DatMatch& match)
{
    switch (match.verdict) {
    case DatVerdict::Verified:
        return Text::tr("verified: %1").arg(match.name);
    case DatVerdict::BadDump:
        return Text::tr("listed as a bad dump: %1").arg(match.name);
    case DatVerdict::NotListed:
        break;
    }
    return Text::tr("not in the lists");
}

void DatCatalogue::add(const DatSource& source)
{
    for (const DatEntry& entry : source.entries) {
        byCrc_.insert(entry.crc32, entries_.size());
        sizes_.insert(entry.size);
        entries_.append(entry);
    }
}

bool DatCatalogue::lists(qint64 size, quint32 crc32) const
{
    for (auto it = byCrc_.constFind(crc32); it != byCrc_.cend() && it.key() == crc32; ++it) {
        if (entries_.at(*it).size == size)
            return true;
    }
    return false;
}

DatMatch DatCatalogue::match(const RomHashes& hashes) const
{
    DatMatch found;
    for (auto it = byCrc_.constFind(hashes.crc32); it != byCrc_.cend() && it.key() == hashes.crc32;
         ++it) {
        const DatEntry& entry = entries_.at(*it);
        if (entry.size != hashes.size || entry.sha1.isEmpty() || entry.sha1 != hashes.sha1)
            continue;
        // A good entry outweighs a bad one for the same bytes.
        if (entry.goodDump)
            return {DatVerdict::Verified, entry.name};
        if (found.verdict == DatVerdict::NotListed)
            found = {DatVerdict::BadDump, entry.name};
    }
    return found;
}

QStringList datSourcePaths(const QString& programFolder)
{
    QStringList paths;
    const QDir folder(programFolder);
    for (const QString& name :
         filesEndingIn(programFolder, {QStringLiteral(".dat"), QStringLiteral(".xml")}))
        paths.append(folder.filePath(name));

    QSet<QString> seen;
    for (const QString& dir : sharedDataFolders()) {
        for (const QString& list : {QStringLiteral("gameboy.xml"), QStringLiteral("gbcolor.xml")}) {
            const QFileInfo file(dir + QStringLiteral("/games/mame/hash/") + list);
            if (!file.isFile() || seen.contains(file.canonicalFilePath()))
                continue;
            seen.insert(file.canonicalFilePath());
            paths.append(file.filePath());
        }
    }
    return paths;
}

DatCatalogue loadCatalogue(const QStringList& paths, QList<DatSource>* sources,
                           const std::atomic<bool>* stop)
{
    // Each file is read on a core of its own; they join the catalogue in the order given.
    const QString cache = datCacheFolder();
    QList<DatSource> read = QtConcurrent::blockingMapped(
        paths, [&cache, stop](const QString& path) { return readDatCached(path, cache, stop); });
    DatCatalogue catalogue;
    for (const DatSource& source : read)
        catalogue.add(source);
    if (sources)
        *sources = std::move(read);
    return catalogue;
}

namespace {

// The catalogue read last, with what its sources were then.
struct Shelf
{
    QMutex mutex;
    QStringList paths;
    QStringList identities;
    std::shared_ptr<const DatCatalogue> catalogue;
};

Shelf& shelf()
{
    static Shelf shelf;
    return shelf;
}

} // namespace

std::shared_ptr<const DatCatalogue> sharedCatalogue(const QStringList& paths,
                                                    const std::atomic<bool>* stop)
{
    // What the sources are now: a DAT dropped into the folder, updated or edited in place is
    // read anew.
    QStringList identities;
    for (const QString& path : paths)
        identities.append(datIdentity(path));
    Shelf& kept = shelf();
    {
        const QMutexLocker lock(&kept.mutex);
        if (kept.catalogue && kept.paths == paths && kept.identities == identities)
            return kept.catalogue;
    }
    // Read with no lock held: a reading never makes another caller wait.
    QList<DatSource> sources;
    auto catalogue = std::make_shared<const DatCatalogue>(loadCatalogue(paths, &sources, stop));
    if (std::any_of(sources.cbegin(), sources.cend(),
                    [](const DatSource& source) { return source.stopped; }))
        return nullptr;
    const QMutexLocker lock(&kept.mutex);
    kept.paths = paths;
    kept.identities = identities;
    kept.catalogue = catalogue;
    return catalogue;
}

std::shared_ptr<const DatCatalogue> catalogueAtHand(const QStringList& paths)
{
    Shelf& kept = shelf();
    const QMutexLocker lock(&kept.mutex);
    return kept.paths == paths ? kept.catalogue : nullptr;
}
