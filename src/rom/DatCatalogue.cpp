// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatCatalogue.h"

#include "rom/DatCache.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>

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
    for (const QString& name : folder.entryList({QStringLiteral("*.dat"), QStringLiteral("*.xml")},
                                                QDir::Files, QDir::Name))
        paths.append(folder.filePath(name));

    // Windows has no such folders of its own, and its paths hold a colon: ";" parts them.
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
#ifndef Q_OS_WIN
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
#endif
    QSet<QString> seen;
    for (const QString& dir : dataDirs.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        // The base directory rule: relative parts are to be ignored, not searched from
        // whatever folder is current.
        if (!QDir::isAbsolutePath(dir))
            continue;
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

DatCatalogue loadCatalogue(const QStringList& paths, QList<DatSource>* sources)
{
    // Each file is read on a core of its own; they join the catalogue in the order given.
    const QString cache = datCacheFolder();
    QList<DatSource> read = QtConcurrent::blockingMapped(
        paths, [&cache](const QString& path) { return readDatCached(path, cache); });
    DatCatalogue catalogue;
    for (const DatSource& source : read)
        catalogue.add(source);
    if (sources)
        *sources = std::move(read);
    return catalogue;
}

std::shared_ptr<const DatCatalogue> sharedCatalogue(const QStringList& paths)
{
    // What the sources were when read: a DAT dropped into the folder or updated is read anew.
    QStringList stamp;
    for (const QString& path : paths) {
        const QFileInfo file(path);
        stamp << path << QString::number(file.size())
              << QString::number(file.lastModified().toMSecsSinceEpoch());
    }
    static QMutex mutex;
    static QStringList cachedStamp;
    static std::shared_ptr<const DatCatalogue> cached;
    const QMutexLocker lock(&mutex);
    if (!cached || stamp != cachedStamp) {
        cached = std::make_shared<const DatCatalogue>(loadCatalogue(paths));
        cachedStamp = stamp;
    }
    return cached;
}
