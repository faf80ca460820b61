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

// The name is put in only for Verified and BadDump. NotListed leaves the switch and gets the fixed
// text below.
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

// Each entry gets a global index, which is count_ plus its place in its source. Skipping empty
// sources keeps starts_ strictly increasing, which forEachWithCrc's upper_bound needs in order to
// map an index to exactly one source.
void DatCatalogue::add(const DatSource& source)
{
    const DatEntries& entries = source.entries;
    if (entries.isEmpty())
        return;
    sources_.append(entries);
    starts_.append(count_);
    byCrc_.reserve(byCrc_.size() + size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const DatRecord& record = entries.record(i);
        byCrc_.push_back({record.crc32, quint32(count_ + i)});
        sizes_.insert(record.size);
    }
    count_ += entries.size();
    // All of byCrc_ is sorted again on every add. The tie on entry index keeps entries with the
    // same CRC in the order they were added.
    std::sort(byCrc_.begin(), byCrc_.end(), [](const Listed& a, const Listed& b) {
        return a.crc32 != b.crc32 ? a.crc32 < b.crc32 : a.entry < b.entry;
    });
}

// Equal CRCs are visited from the highest global index down, so later sources are seen first. For
// example, with starts_ {0, 100} and entry 150, upper_bound lands at 2, minus 1 gives source 1,
// and that source's record 50. Returning false from visit ends the walk.
template <typename Visit> void DatCatalogue::forEachWithCrc(quint32 crc32, Visit visit) const
{
    const auto [first, last] =
        std::equal_range(byCrc_.begin(), byCrc_.end(), Listed{crc32, 0},
                         [](const Listed& a, const Listed& b) { return a.crc32 < b.crc32; });
    for (auto it = last; it != first;) {
        --it;
        const qsizetype source =
            std::upper_bound(starts_.begin(), starts_.end(), qsizetype(it->entry)) -
            starts_.begin() - 1;
        const DatEntries& entries = sources_[source];
        if (!visit(entries, entries.record(it->entry - starts_[source])))
            return;
    }
}

// The walk stops at the first entry whose size matches too. If none matches, the last assignment
// has left found false.
bool DatCatalogue::lists(qint64 size, quint32 crc32) const
{
    bool found = false;
    forEachWithCrc(crc32, [&](const DatEntries&, const DatRecord& record) {
        found = record.size == size;
        return !found;
    });
    return found;
}

// An entry counts only if its size, CRC and SHA-1 all agree. The first BadDump met is kept, and
// that is the one from the latest source. Any good entry turns the answer into Verified.
DatMatch DatCatalogue::match(const RomHashes& hashes) const
{
    DatMatch found;
    forEachWithCrc(hashes.crc32, [&](const DatEntries& entries, const DatRecord& record) {
        if (record.size != hashes.size || !record.hasSha1() || record.sha1View() != hashes.sha1)
            return true;
        // A good entry outweighs a bad one for the same bytes.
        if (record.goodDump()) {
            found = {DatVerdict::Verified, entries.name(record)};
            return false;
        }
        if (found.verdict == DatVerdict::NotListed)
            found = {DatVerdict::BadDump, entries.name(record)};
        return true;
    });
    return found;
}

// Files from the program folder come first and are taken as they are. After them come the hash
// lists from the shared data folders, where a canonical path already seen is skipped, so one file
// reached through two folders is listed once.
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

// blockingMapped returns results in the order of paths. All of them go to `sources` even when a
// stop cuts the catalogue short.
DatCatalogue loadCatalogue(const QStringList& paths, QList<DatSource>* sources,
                           const std::atomic<bool>* stop)
{
    // Each file is read on a core of its own; they join the catalogue in the order given.
    const QString cache = datCacheFolder();
    QList<DatSource> read = QtConcurrent::blockingMapped(
        paths, [&cache, stop](const QString& path) { return readDatCached(path, cache, stop); });
    DatCatalogue catalogue;
    for (const DatSource& source : read) {
        // Stopped, no one waits for a catalogue.
        if (stop && *stop)
            break;
        catalogue.add(source);
    }
    if (sources)
        *sources = std::move(read);
    return catalogue;
}

namespace {

// The catalogue read last, with what its sources were then.
struct Shelf
{
    // Guards the three fields below, which are always read and written together.
    QMutex mutex;
    QStringList paths;
    QStringList identities;
    std::shared_ptr<const DatCatalogue> catalogue;
};

Shelf& shelf()
{
    // A function-local static: it is built on the first call, and C++ makes that first build
    // thread-safe.
    static Shelf shelf;
    return shelf;
}

} // namespace

// Every call reads each DAT in full to find its identity. A stored catalogue is used only when the
// same paths, in the same order, have the same identities. Two callers that miss at once both
// load, and whichever stores last is kept.
std::shared_ptr<const DatCatalogue> sharedCatalogue(const QStringList& paths,
                                                    const std::atomic<bool>* stop)
{
    // What the sources are now: a DAT dropped into the folder, updated or edited in place is
    // read anew.
    QStringList identities;
    for (const QString& path : paths) {
        identities.append(datIdentity(path, stop));
        if (stop && *stop)
            return nullptr;
    }
    Shelf& kept = shelf();
    {
        const QMutexLocker lock(&kept.mutex);
        if (kept.catalogue && kept.paths == paths && kept.identities == identities)
            return kept.catalogue;
    }
    // Read with no lock held: a reading never makes another caller wait.
    QList<DatSource> sources;
    auto catalogue = std::make_shared<const DatCatalogue>(loadCatalogue(paths, &sources, stop));
    // A source that was stopped leaves the catalogue partial, so it is neither returned nor
    // stored.
    if (std::any_of(sources.cbegin(), sources.cend(),
                    [](const DatSource& source) { return source.stopped; }))
        return nullptr;
    const QMutexLocker lock(&kept.mutex);
    kept.paths = paths;
    kept.identities = identities;
    kept.catalogue = catalogue;
    return catalogue;
}

// No file is read and identities are not compared, so this may return a catalogue older than the
// files now on disk. It returns nullptr when the paths differ or nothing is stored.
std::shared_ptr<const DatCatalogue> catalogueAtHand(const QStringList& paths)
{
    Shelf& kept = shelf();
    const QMutexLocker lock(&kept.mutex);
    return kept.paths == paths ? kept.catalogue : nullptr;
}
