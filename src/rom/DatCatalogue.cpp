// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatCatalogue.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

QString datVerdictText(const DatMatch& match)
{
    switch (match.verdict) {
    case DatVerdict::Verified:
        return QStringLiteral("verified: %1").arg(match.name);
    case DatVerdict::BadDump:
        return QStringLiteral("listed as a bad dump: %1").arg(match.name);
    case DatVerdict::NotListed:
        break;
    }
    return QStringLiteral("not in the lists");
}

void DatCatalogue::add(const DatSource& source)
{
    for (const DatEntry& entry : source.entries) {
        byCrc_.insert(entry.crc32, entries_.size());
        entries_.append(entry);
    }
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

    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    QSet<QString> seen;
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts)) {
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
    DatCatalogue catalogue;
    for (const QString& path : paths) {
        DatSource source = readDat(path);
        catalogue.add(source);
        if (sources)
            sources->append(std::move(source));
    }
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
