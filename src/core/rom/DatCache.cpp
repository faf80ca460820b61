// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/DatCache.h"

#include "platform/SafeFiles.h"
#include "platform/StateFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>

namespace {

constexpr quint32 Magic = 0x56444443; // "VDDC"
// Raised whenever what is written here changes; what the reader makes of a DAT has a revision
// of its own.
constexpr quint32 Layout = 2;
constexpr auto StreamVersion = QDataStream::Qt_6_4;
// What a record's head (the stamp, the format, the counts) may take, far beyond any.
constexpr qint64 MostHeadBytes = 64 * 1024;
// The records are the entries' own bytes, which only a machine of the same byte order reads.
constexpr quint8 ByteOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 1 : 2;

bool stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// What identifies the bytes of one DAT read.
struct Stamp
{
    QString version; // the program's and its reader's: a mended reader reads every DAT again
    QString path;
    qint64 size = -1;
    qint64 modified = 0; // milliseconds since the epoch
    quint32 crc32 = 0;

    bool sameFileAs(const Stamp& other) const
    {
        return version == other.version && path == other.path && size == other.size &&
               modified == other.modified;
    }
};

QDataStream& operator<<(QDataStream& out, const Stamp& stamp)
{
    return out << stamp.version << stamp.path << stamp.size << stamp.modified << stamp.crc32;
}

QDataStream& operator>>(QDataStream& in, Stamp& stamp)
{
    return in >> stamp.version >> stamp.path >> stamp.size >> stamp.modified >> stamp.crc32;
}

// The file a DAT's entries are kept in: one per path, so a changed DAT replaces its own.
QString cachePath(const QString& folder, const QString& absolutePath)
{
    const QByteArray key =
        QCryptographicHash::hash(absolutePath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + u'/' + QString::fromLatin1(key) + QStringLiteral(".entries");
}

// The size and CRC32 of all of a file's bytes, read in parts between which `stop` is asked:
// a DAT may be hundreds of megabytes. nullopt when it cannot be read, or was stopped.
std::optional<RomHashes> sumFile(const QString& path, const std::atomic<bool>* stop)
{
    InputFile file;
    if (!file.open(path))
        return std::nullopt;
    RomHasher hasher(HashKinds::Crc32Only);
    bool halted = false;
    const bool read = file.readThrough(0, HashChunkBytes, [&](QByteArrayView bytes) {
        halted = stopped(stop);
        if (!halted)
            hasher.add(bytes.data(), bytes.size());
        return !halted;
    });
    if (!read || halted)
        return std::nullopt;
    return hasher.result();
}

// A record: its head (the magic, the layout, the stamp, the DAT's format, the counts of
// entries and of names' bytes), the entries' own bytes, the names, and the CRC32 of all that
// before, in four bytes. Streamed both ways: a DAT of millions of entries makes a record of
// tens of megabytes, which is never held twice.
struct Head
{
    quint32 magic = 0;
    quint32 layout = 0;
    Stamp stamp;
    QString format;
    quint32 count = 0;
    quint32 nameBytes = 0;
    quint8 byteOrder = 0;
};

QByteArray headBytes(const Head& head)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << head.magic << head.layout << head.stamp << head.format << head.count << head.nameBytes
        << head.byteOrder;
    return bytes;
}

// The head, and how many bytes it took; nullopt for a file that is no record of ours.
std::optional<std::pair<Head, qint64>> readHead(InputFile& file)
{
    QByteArray bytes(std::min(file.size(), MostHeadBytes), Qt::Uninitialized);
    if (file.readAt(bytes.data(), bytes.size(), 0) != bytes.size())
        return std::nullopt;
    QDataStream in(bytes);
    in.setVersion(StreamVersion);
    Head head;
    in >> head.magic >> head.layout;
    if (in.status() != QDataStream::Ok || head.magic != Magic || head.layout != Layout)
        return std::nullopt;
    in >> head.stamp >> head.format >> head.count >> head.nameBytes >> head.byteOrder;
    if (in.status() != QDataStream::Ok || head.byteOrder != ByteOrder)
        return std::nullopt;
    return std::pair{head, qint64(in.device()->pos())};
}

// The entries of a record whose head was read: only when every byte is where the counts say
// and the CRC32 holds.
std::optional<DatSource> readEntries(InputFile& file, const Head& head, qint64 headSize,
                                     const QString& path, const std::atomic<bool>* stop)
{
    // What it claims is believed only as far as the file holds it.
    const qint64 recordBytes = qint64(head.count) * qint64(sizeof(DatRecord));
    if (headSize + recordBytes + head.nameBytes + 4 != file.size())
        return std::nullopt;
    QByteArray start(headSize, Qt::Uninitialized);
    if (file.readAt(start.data(), headSize, 0) != headSize)
        return std::nullopt;
    RomHasher sum(HashKinds::Crc32Only);
    sum.add(start.constData(), start.size());
    qint64 at = headSize;
    DatSource source;
    source.path = path;
    source.format = head.format;
    source.fromCache = true;
    const bool read =
        source.entries.readBlocks(head.count, head.nameBytes, [&](char* data, qint64 length) {
            if (stopped(stop) || file.readAt(data, length, at) != length)
                return false;
            sum.add(data, length);
            at += length;
            return true;
        });
    char kept[4];
    if (!read || file.readAt(kept, 4, at) != 4 ||
        qFromBigEndian<quint32>(kept) != sum.result().crc32)
        return std::nullopt;
    return source;
}

void writeRecord(const QString& folder, const QString& path, const Stamp& stamp,
                 const DatSource& source, const std::atomic<bool>* stop)
{
    const DatEntries& entries = source.entries;
    Head head;
    head.magic = Magic;
    head.layout = Layout;
    head.stamp = stamp;
    head.format = source.format;
    head.count = quint32(entries.size());
    head.nameBytes = quint32(entries.nameBytes());
    head.byteOrder = ByteOrder;
    // A cache that cannot be kept, or is cut short by a crash, only costs the next start a
    // parse: it is not worth a wait for the disk.
    OutputFile file;
    // Only our own records are ever written: a link planted at a record's path is replaced,
    // and what it points to is left alone.
    if (!QDir().mkpath(folder) || !file.open(path, OutputFile::Existing::ReplaceWithoutFollowing))
        return;
    RomHasher sum(HashKinds::Crc32Only);
    const auto put = [&](QByteArrayView bytes) {
        sum.add(bytes.data(), bytes.size());
        return !stopped(stop) && file.write(bytes.data(), bytes.size());
    };
    if (!put(headBytes(head)))
        return;
    for (qsizetype block = 0; block < entries.recordBlocks(); ++block) {
        if (!put(entries.recordBlock(block)))
            return;
    }
    for (qsizetype block = 0; block < entries.nameBlocks(); ++block) {
        if (!put(entries.nameBlock(block)))
            return;
    }
    char kept[4];
    qToBigEndian<quint32>(sum.result().crc32, kept);
    if (file.write(kept, 4))
        file.commit(OutputFile::Flush::Skip);
}

} // namespace

DatSource readDatCached(const QString& path, const QString& folder, const std::atomic<bool>* stop)
{
    const QFileInfo info(path);
    if (folder.isEmpty() || !info.isFile())
        return readDat(path, nullptr, stop);
    const QString version =
        QCoreApplication::applicationVersion() + u'/' + QString::number(DatReaderRevision);
    const Stamp now{version, info.absoluteFilePath(), info.size(),
                    info.lastModified().toMSecsSinceEpoch(), 0};
    const QString record = cachePath(folder, now.path);

    InputFile kept;
    if (kept.open(record)) {
        // Size and time first: they rule out most changes without reading the DAT at all.
        if (const auto head = readHead(kept); head && head->first.stamp.sameFileAs(now)) {
            const std::optional<RomHashes> sums = sumFile(path, stop);
            if (stopped(stop))
                return stoppedDat(path);
            if (sums && sums->size == head->first.stamp.size &&
                sums->crc32 == head->first.stamp.crc32) {
                if (std::optional<DatSource> source =
                        readEntries(kept, head->first, head->second, path, stop))
                    return *std::move(source);
                if (stopped(stop))
                    return stoppedDat(path);
            }
        }
    }

    RomHashes parsed;
    DatSource source = readDat(path, &parsed, stop);
    // Only what the whole file, read as it was measured, gave is kept.
    if (!source.fault && parsed.size == now.size) {
        Stamp stamp = now;
        stamp.crc32 = parsed.crc32;
        writeRecord(folder, record, stamp, source, stop);
    }
    return source;
}

QString datIdentity(const QString& path, const std::atomic<bool>* stop)
{
    const QFileInfo info(path);
    const std::optional<RomHashes> sums = sumFile(path, stop);
    if (!sums)
        return {};
    return QStringLiteral("%1 %2 %3")
        .arg(sums->size)
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(sums->crc32, 8, 16, QChar(u'0'));
}

QString datCacheFolder()
{
    const QString folder = cacheFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/dats");
}
