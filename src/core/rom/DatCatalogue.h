// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rom/DatFile.h"
#include "core/rom/RomHash.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

enum class DatVerdict {
    NotListed, // homebrew, hacks and translations are legitimate: no warning
    Verified,  // size, CRC32 and SHA-1 of one good entry match
    BadDump,   // they match an entry listed as a bad dump
};

struct DatMatch
{
    DatVerdict verdict = DatVerdict::NotListed;
    QString name; // the entry's name, when one matched
};

// "verified: NAME", "listed as a bad dump: NAME", "not in the lists".
QString datVerdictText(const DatMatch& match);

// The known dumps of every DAT read, looked up by what a file hashes to. The sources' entries
// are shared, not copied, and the look-up by CRC32 costs 8 bytes an entry beside them.
class DatCatalogue
{
public:
    void add(const DatSource& source);
    bool holdsNoGame() const { return count_ == 0; }
    qsizetype size() const { return count_; }

    // A CRC32 that matches while the SHA-1 differs is a collision or a forgery: not listed.
    DatMatch match(const RomHashes& hashes) const;

    // Whether some entry has this size, and then this CRC32 too: what rules a file out before
    // its SHA-1, the dearest of the sums, is worked out.
    bool listsSize(qint64 size) const { return sizes_.contains(size); }
    bool lists(qint64 size, quint32 crc32) const;

private:
    struct Listed
    {
        quint32 crc32;
        quint32 entry; // counted over the sources in the order they came
    };
    // The entries with this CRC32, the last added first.
    template <typename Visit> void forEachWithCrc(quint32 crc32, Visit visit) const;

    QList<DatEntries> sources_;
    QList<qsizetype> starts_;   // of each source's entries in that count
    std::vector<Listed> byCrc_; // sorted
    QSet<qint64> sizes_;
    qsizetype count_ = 0;
};

// The DAT files a program folder holds (*.dat, *.xml, whatever their case), then the Game Boy
// and Game Boy Color software lists of an installed MAME (mame-data), wherever the data
// folders of XDG_DATA_DIRS hold them.
QStringList datSourcePaths(const QString& programFolder);

// Reads every source; `sources` gets each one's account when asked for. `stop` ends the
// readings as readDat() does.
DatCatalogue loadCatalogue(const QStringList& paths, QList<DatSource>* sources = nullptr,
                           const std::atomic<bool>* stop = nullptr);

// The catalogue of these sources, read once and shared while none of them changes (by
// datIdentity()); safe to call from any thread, and no call waits on another's reading. Null
// when `stop` was set before the reading ended.
std::shared_ptr<const DatCatalogue> sharedCatalogue(const QStringList& paths,
                                                    const std::atomic<bool>* stop = nullptr);

// The catalogue last read for these very sources, without reading or waiting; null while none
// has been.
std::shared_ptr<const DatCatalogue> catalogueAtHand(const QStringList& paths);
