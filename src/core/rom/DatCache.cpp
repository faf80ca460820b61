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
constexpr quint32 Layout = 1;
constexpr auto StreamVersion = QDataStream::Qt_6_4;
// A million entries at most, far beyond any DAT; a larger file is no cache of ours.
constexpr qint64 MostBytes = 64 * 1024 * 1024;
// The smallest entry written: an empty name and SHA-1, a size, a CRC32 and a flag.
constexpr qint64 LeastEntryBytes = 4 + 8 + 4 + 4 + 1;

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

// The file's bytes, when it holds a whole record: its last four bytes are the CRC32 of the rest.
std::optional<QByteArray> readRecord(const QString& path)
{
    InputFile file;
    if (!file.open(path) || file.size() < 4 || file.size() > MostBytes)
        return std::nullopt;
    QByteArray bytes(file.size(), Qt::Uninitialized);
    if (!file.read(bytes.data(), bytes.size()))
        return std::nullopt;
    // QDataStream writes big-endian.
    const quint32 kept = qFromBigEndian<quint32>(bytes.constData() + bytes.size() - 4);
    bytes.chop(4);
    if (kept != crc32Of(bytes))
        return std::nullopt;
    return bytes;
}

std::optional<DatSource> readEntries(QDataStream& in, const QString& path, qint64 bytesLeft)
{
    DatSource source;
    source.path = path;
    source.fromCache = true;
    quint32 count = 0;
    in >> source.format >> count;
    if (in.status() != QDataStream::Ok || count > bytesLeft / LeastEntryBytes)
        return std::nullopt;
    // What it claims is only believed as it is read.
    source.entries.reserve(std::min<quint32>(count, 1 << 16));
    for (quint32 i = 0; i < count; ++i) {
        DatEntry entry;
        in >> entry.name >> entry.size >> entry.crc32 >> entry.sha1 >> entry.goodDump;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        source.entries.append(std::move(entry));
    }
    if (!in.atEnd())
        return std::nullopt;
    return source;
}

void writeRecord(const QString& folder, const QString& path, const Stamp& stamp,
                 const DatSource& source)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(StreamVersion);
        out << Magic << Layout << stamp << source.format << quint32(source.entries.size());
        for (const DatEntry& entry : source.entries)
            out << entry.name << entry.size << entry.crc32 << entry.sha1 << entry.goodDump;
        out << crc32Of(bytes);
    }
    // A cache that cannot be kept, or is cut short by a crash, only costs the next start a
    // parse: it is not worth a wait for the disk.
    OutputFile file;
    // Only our own records are ever written: a link planted at a record's path is replaced,
    // and what it points to is left alone.
    if (QDir().mkpath(folder) && file.open(path, OutputFile::Existing::ReplaceWithoutFollowing))
        file.write(bytes.constData(), bytes.size()) && file.commit(OutputFile::Flush::Skip);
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

    if (const std::optional<QByteArray> bytes = readRecord(record)) {
        QDataStream in(*bytes);
        in.setVersion(StreamVersion);
        quint32 magic = 0;
        quint32 layout = 0;
        Stamp kept;
        in >> magic >> layout >> kept;
        // Size and time first: they rule out most changes without reading the DAT at all.
        if (in.status() == QDataStream::Ok && magic == Magic && layout == Layout &&
            kept.sameFileAs(now)) {
            const std::optional<RomHashes> sums = hashRom(path, nullptr, HashKinds::Crc32Only);
            if (sums && sums->size == kept.size && sums->crc32 == kept.crc32) {
                if (std::optional<DatSource> source =
                        readEntries(in, path, bytes->size() - in.device()->pos()))
                    return *std::move(source);
            }
        }
    }

    RomHashes parsed;
    DatSource source = readDat(path, &parsed, stop);
    // Only what the whole file, read as it was measured, gave is kept.
    if (!source.fault && parsed.size == now.size) {
        Stamp stamp = now;
        stamp.crc32 = parsed.crc32;
        writeRecord(folder, record, stamp, source);
    }
    return source;
}

QString datIdentity(const QString& path)
{
    const QFileInfo info(path);
    const std::optional<RomHashes> sums = hashRom(path, nullptr, HashKinds::Crc32Only);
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
