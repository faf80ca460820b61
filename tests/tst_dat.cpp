// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostileDats.h"
#include "RomFixtures.h"
#include "TestSupport.h"
#include "core/rom/DatCache.h"
#include "core/rom/DatCatalogue.h"
#include "core/rom/RomText.h"
#include "platform/FileNames.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A Logiqx DAT of one game by that name, with one dump.
void writeOneGameDat(const QString& path, const QByteArray& name)
{
    // The name goes in unescaped, so the file's size depends only on the name's length. "Old" and
    // "New" give files of the same size, while "Newer" and "Renamed" change it, which the cache
    // tests use to tell a same-size change from a size change.
    writeFile(path, "<datafile><game name=\"" + name +
                        "\"><rom name=\"a.gb\" size=\"32768\" crc=\"0000abcd\"/>"
                        "</game></datafile>\n");
}

// Lower-case hexadecimal SHA-1 of the bytes, in the form the hand-written DATs below put in their
// sha1 attributes.
QString sha1Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// Opening of a MAME software list up to its root element; each row appends its software elements
// and the closing </softwarelist>.
const QString MameHead = QStringLiteral(
    "<?xml version=\"1.0\"?>\n<!DOCTYPE softwarelist SYSTEM \"softwarelist.dtd\">\n"
    "<softwarelist name=\"gameboy\" description=\"Nintendo Game Boy cartridges\">\n");

// What happens between two reads of a DAT through the cache.
enum Change {
    // The DAT and its record stay as the first read left them, so the next read is answered from
    // the cache.
    Nothing,
    // The game is renamed to "New", a name of the same length, and the old modification time is
    // put back, so only the bytes differ.
    SameSize,
    // Renamed to "Newer": the file grows by two bytes, and the time is put back.
    Longer,
    // Only the modification time moves, by one second; the bytes stay.
    Touched,
    // A closing tag is swapped for a self-closed one of equal length, so size and time stay while
    // the DAT no longer parses.
    Broken,
    // One bit in the middle of the cache record is flipped.
    CacheFlipped,
    // The cache record loses its last nine bytes.
    CacheCut,
    // The record's entry count is set to 0xFFFFFFFF and its checksum recomputed, so only the count
    // is out of reach.
    CacheOverclaims,
    // The dump's name offset is pointed past the end of the names, with the checksum recomputed.
    CacheNameless,
    // The application version differs from the one the record was written under.
    Version
};

} // namespace

// Tests write their files into dir_, which lives as long as the test object; tests that need a
// folder of their own, such as the cache tests, make their own QTemporaryDir.
class TestDat : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    // Writes the bytes to name inside dir_ and returns the full path; a later write of the same
    // name replaces the file, as the data-driven rows do.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        writeFile(path, bytes);
        return path;
    }

private slots:
    // "123456789" is the standard check input for CRC-32, whose check value is 0xCBF43926; the
    // same value must come from hashing the bytes in memory and from hashing them as a file.
    void crc32KnownAnswer()
    {
        QCOMPARE(crc32Of("123456789"), quint32(0xCBF43926));
        const std::optional<RomHashes> hashes = hashRom(write("nine.gb", "123456789"));
        QVERIFY(hashes);
        QCOMPARE(hashes->size, 9);
        QCOMPARE(hashes->crc32, quint32(0xCBF43926));
        // hashRom also gives the SHA-1 of the whole file, compared here as lower-case hex.
        QCOMPARE(QString::fromLatin1(hashes->sha1.toHex()),
                 QStringLiteral("f7c3bc1d808e04732adf679965ccc34ca7ae3441"));
    }

    // Each row gives a file's text, the format the reader should name, the entries it should give
    // and the start of its fault reason. An entry's crc is written in hexadecimal without leading
    // zeros, as reader() formats it, so "00000001" is listed as "1".
    void reader_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("entries"); // "name|size|crc|sha1|good"
        QTest::addColumn<QString>("error");       // empty when the file reads

        const QString sha1 = QStringLiteral("0982bcc82deb9c4db08e602a22a2bb4f31e7e6ae");
        // Both <game> and <machine> are read. The entry name is the description when there is one
        // ("Tetris (World) (Rev 1)") and the name attribute otherwise ("Bad"). The upper-case
        // SHA-1 comes out lower-case, md5 is ignored, and status baddump marks the entry as not
        // good.
        QTest::addRow("Logiqx")
            << "<?xml version=\"1.0\"?>\n<datafile><header><name>Nintendo - Game Boy</name>"
               "</header>\n<game name=\"Tetris (World)\"><description>Tetris (World) (Rev 1)"
               "</description><rom name=\"Tetris (World).gb\" size=\"32768\" crc=\"46DF91AD\" "
               "md5=\"x\" sha1=\"" +
                   sha1.toUpper() +
                   "\" status=\"verified\"/></game>\n"
                   "<machine name=\"Bad\"><rom name=\"b.gb\" size=\"65536\" crc=\"00000001\" "
                   "sha1=\"" +
                   sha1 + "\" status=\"baddump\"/></machine></datafile>\n"
            << "Logiqx"
            << QStringList{"Tetris (World) (Rev 1)|32768|46df91ad|" + sha1 + "|1",
                           "Bad|65536|1|" + sha1 + "|0"}
            << "";
        // The size is written in hexadecimal, so 0x20000 must read as 131072; the entry takes the
        // description, not the software name.
        QTest::addRow("MAME, hexadecimal size")
            << MameHead +
                   "<software name=\"tamafrnd\"><description>3 Choume no Tama</description>"
                   "<year>1994</year><part name=\"cart\" interface=\"gameboy_cart\">"
                   "<dataarea name=\"rom\" size=\"0x20000\"><rom name=\"t.bin\" "
                   "size=\"0x20000\" crc=\"b61cd120\" sha1=\"" +
                   sha1 + "\" offset=\"0x000000\" /></dataarea></part></software></softwarelist>"
            << "MAME software list"
            << QStringList{"3 Choume no Tama|131072|b61cd120|" + sha1 + "|1"} << "";
        // Only the dump in the dataarea named rom becomes an entry; the nvram area's p.sav is left
        // out, and crc 0000abcd comes out as abcd.
        QTest::addRow("MAME, decimal size, save memory beside the ROM")
            << MameHead +
                   "<software name=\"pkmn\"><description>Pocket Monsters</description>"
                   "<part name=\"cart\" interface=\"gameboy_cart\">"
                   "<dataarea name=\"rom\" size=\"131072\"><rom name=\"p.bin\" "
                   "size=\"131072\" crc=\"0000abcd\" sha1=\"" +
                   sha1 +
                   "\" offset=\"0\" /></dataarea>"
                   "<dataarea name=\"nvram\" size=\"32768\"><rom name=\"p.sav\" size=\"32768\" "
                   "crc=\"12345678\" sha1=\"" +
                   sha1 + "\" /></dataarea></part></software></softwarelist>"
            << "MAME software list" << QStringList{"Pocket Monsters|131072|abcd|" + sha1 + "|1"}
            << "";
        // A baddump is listed with good 0, while a nodump, which has neither crc nor sha1, gives
        // no entry at all.
        QTest::addRow("MAME, a bad dump and no dump")
            << MameHead +
                   "<software name=\"x\"><description>X</description><part name=\"cart\" "
                   "interface=\"gameboy_cart\"><dataarea name=\"rom\" size=\"32768\">"
                   "<rom name=\"x.bin\" size=\"32768\" crc=\"1\" sha1=\"" +
                   sha1 +
                   "\" status=\"baddump\"/><rom name=\"y.bin\" size=\"32768\" "
                   "status=\"nodump\"/></dataarea></part></software></softwarelist>"
            << "MAME software list" << QStringList{"X|32768|1|" + sha1 + "|0"} << "";
        QTest::addRow("malformed") << "<datafile>\n<game name=\"a\">\n<rom size=\"1\" crc=\"1\">\n"
                                      "</game>\n</datafile>\n"
                                   << "Logiqx" << QStringList{} << "line 4: ";
        QTest::addRow("cut short")
            << "<datafile>\n<game name=\"a\">\n"
            << "Logiqx" << QStringList{} << "line 2: the file ends before the DAT does";
        // A root element that is no DAT leaves the format empty and faults on the line of that
        // element.
        QTest::addRow("no DAT") << "<?xml version=\"1.0\"?>\n<html><body/></html>"
                                << "" << QStringList{} << "line 2: <html> is no DAT";
    }
    void reader()
    {
        QFETCH(QString, xml);
        QFETCH(QString, format);
        QFETCH(QStringList, entries);
        QFETCH(QString, error);
        // Every row writes to list.xml in dir_, replacing the previous row's file.
        const QString path = write("list.xml", xml.toUtf8());
        const DatSource source = readDat(path);
        QCOMPARE(source.path, path);
        QCOMPARE(source.format, format);
        QStringList read;
        // Entries are flattened into the column's "name|size|crc|sha1|good" form, with crc in base
        // 16 and no padding.
        for (const DatEntry& entry : source.entries)
            read.append(QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(entry.name)
                            .arg(entry.size)
                            .arg(entry.crc32, 0, 16)
                            .arg(QString::fromLatin1(entry.sha1.toHex()))
                            .arg(entry.goodDump));
        // Entries are compared for faulty rows too, where the table expects none.
        QCOMPARE(read, entries);
        if (error.isEmpty()) {
            QVERIFY(!source.fault);
        } else {
            QVERIFY(source.fault);
            QCOMPARE(source.fault->path, path);
            // startsWith lets the reason go on after the expected prefix; on failure the full
            // reason is printed.
            QVERIFY2(source.fault->reason.startsWith(error), qPrintable(source.fault->reason));
        }
    }

    // A broken source gives nothing; the others still load.
    void aBrokenSourceLeavesTheOthers()
    {
        // The ROM's real size, its CRC-32 padded to eight hex digits and its SHA-1 go into the
        // good DAT, so its one entry matches the ROM exactly.
        const QByteArray rom = makeRom({.title = "KEPT"});
        const QString good =
            write("good.dat",
                  QStringLiteral("<datafile><game name=\"Kept\"><rom name=\"k.gb\" size=\"%1\" "
                                 "crc=\"%2\" sha1=\"%3\"/></game></datafile>")
                      .arg(rom.size())
                      .arg(crc32Of(rom), 8, 16, QChar(u'0'))
                      .arg(sha1Hex(rom))
                      .toUtf8());
        // Cut short inside the first game, so this source faults.
        const QString broken = write("broken.dat", "<datafile><game>");
        QList<DatSource> sources;
        // Sources come back in the order of the paths given, broken first; the catalogue holds
        // only the good source's single entry.
        const DatCatalogue catalogue = loadCatalogue({broken, good}, &sources);
        QCOMPARE(sources.size(), 2);
        QVERIFY(sources[0].fault);
        QVERIFY(!sources[1].fault);
        QCOMPARE(catalogue.size(), 1);
        const std::optional<RomHashes> hashes = hashRom(write("kept.gb", rom));
        // With no status attribute the matched dump still counts as good, so the verdict reads
        // verified.
        QCOMPARE(datVerdictText(catalogue.match(*hashes)), QStringLiteral("verified: Kept"));
    }

#ifdef Q_OS_UNIX
    // A link planted at a record's path, before the first record or over one: the cache
    // replaces the link and never writes where it points.
    void cacheWritesOnlyItsOwnFiles_data()
    {
        // Whether a real record sits at the path before the link takes its place.
        QTest::addColumn<bool>("overARecord");
        QTest::addRow("before the first record") << false;
        QTest::addRow("over a record") << true;
    }
    void cacheWritesOnlyItsOwnFiles()
    {
        QFETCH(bool, overARecord);
        QTemporaryDir work;
        const QString cache = work.filePath("cache");
        const QString path = work.filePath("list.dat");
        const QString victim = work.filePath("victim");
        // Each call rewrites list.dat with one game of the given name.
        const auto dat = [&](const QByteArray& name) { writeOneGameDat(path, name); };
        // The link's target, whose content must survive every cache write.
        writeFile(victim, "not the cache's");
        dat("Old");
        // Where the record of this DAT goes, learnt from a first read in another folder.
        readDatCached(path, work.filePath("probe"));
        const QStringList names = QDir(work.filePath("probe")).entryList(QDir::Files);
        // One DAT makes one record file, so the probe folder's only file name is the record's
        // name, which the test takes to be the same in any cache folder.
        QCOMPARE(names.size(), 1);
        const QString record = cache + u'/' + names[0];
        // The cache folder must exist before a link can be planted in it.
        QVERIFY(QDir().mkpath(cache));
        if (overARecord) {
            readDatCached(path, cache);
            // The record made by the first read is removed to free its path for the link.
            QVERIFY(QFile::remove(record));
            dat("Renamed"); // another size: the record is written anew
        }
        QVERIFY(QFile::link(victim, record));

        // The read still parses the DAT and stores its record at the planted link's path.
        QCOMPARE(readDatCached(path, cache).entries.size(), 1);
        QCOMPARE(readFile(victim), QByteArray("not the cache's"));
        QVERIFY(!QFileInfo(record).isSymLink());
        // The record written in place of the link is read back, with the name the DAT holds now.
        const DatSource again = readDatCached(path, cache);
        QVERIFY(again.fromCache);
        QCOMPARE(again.entries[0].name, overARecord ? QStringLiteral("Renamed") : "Old");
    }
#endif

    // A cached read is only ever the entries of the very bytes the DAT holds now.
    void cacheNeverServesAChangedDat_data()
    {
        // The change travels as an int and is cast back to Change in the test.
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("name");   // the entry read after the change; empty: a fault
        QTest::addColumn<bool>("fromCache"); // whether that read was answered from the cache

        // Only the untouched row is answered from the cache. Equal size and time do not let
        // changed bytes through, a new time alone forces a fresh parse of the same bytes, and a
        // damaged record or one of another version sends the read to the DAT itself.
        QTest::addRow("nothing") << int(Nothing) << "Old" << true;
        QTest::addRow("other bytes, same size and time") << int(SameSize) << "New" << false;
        QTest::addRow("other size") << int(Longer) << "Newer" << false;
        QTest::addRow("only the time") << int(Touched) << "Old" << false;
        QTest::addRow("broken, same size and time") << int(Broken) << "" << false;
        QTest::addRow("cache damaged") << int(CacheFlipped) << "Old" << false;
        QTest::addRow("cache cut short") << int(CacheCut) << "Old" << false;
        QTest::addRow("cache claiming 4 billion entries") << int(CacheOverclaims) << "Old" << false;
        QTest::addRow("cache pointing a dump past its names")
            << int(CacheNameless) << "Old" << false;
        QTest::addRow("cache of another version") << int(Version) << "Old" << false;
    }
    void cacheNeverServesAChangedDat()
    {
        QFETCH(int, change);
        QFETCH(QString, name);
        QFETCH(bool, fromCache);
        QTemporaryDir work;
        const QString cache = work.filePath("cache");
        const QString path = work.filePath("list.dat");
        const auto dat = [&](const QByteArray& name) { writeOneGameDat(path, name); };
        // setFileTime needs an open file, so the DAT is opened read-write just to set its
        // modification time.
        const auto setTime = [&](const QDateTime& time) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        };
        dat("Old");
        // A fixed time a minute back, so each rewrite below can be given back the very time the
        // record saw.
        const QDateTime time = QDateTime::currentDateTimeUtc().addSecs(-60);
        setTime(time);
        // The first read parses and writes the record; the second must be answered from it with
        // the same entry.
        QVERIFY(!readDatCached(path, cache).fromCache);
        const DatSource again = readDatCached(path, cache);
        QVERIFY(again.fromCache);
        QCOMPARE(again.entries.size(), 1);
        QCOMPARE(again.entries[0].name, QStringLiteral("Old"));
        const QStringList records = QDir(cache).entryList(QDir::Files);
        QCOMPARE(records.size(), 1);
        // The single record, which the cache cases below alter on disk.
        const QString record = QDir(cache).filePath(records[0]);

        // Saved so the Version case can be undone right after its read.
        const QString version = QCoreApplication::applicationVersion();
        switch (Change(change)) {
        case Nothing:
            break;
        case SameSize:
            dat("New");
            setTime(time);
            break;
        case Longer:
            dat("Newer");
            setTime(time);
            break;
        case Touched:
            setTime(time.addSecs(1));
            break;
        case Broken:
            // "</game>" and "<game/>" are both seven bytes, so the size stays; the game is left
            // unclosed and the parse fails.
            writeFile(path, readFile(path).replace("</game>", "<game/>"));
            setTime(time);
            break;
        case CacheFlipped: {
            QByteArray bytes = readFile(record);
            // XOR with 0x20 flips one bit of the middle byte and nothing else.
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
            writeFile(record, bytes);
            break;
        }
        case CacheCut:
            writeFile(record, readFile(record).chopped(9));
            break;
        case CacheOverclaims: {
            // The count of entries follows the format's name; the checksum is made to fit.
            QByteArray bytes = readFile(record).chopped(4);
            // The format's name as it stands in the record: six characters as big-endian UTF-16,
            // twelve bytes.
            const QByteArray format("\0L\0o\0g\0i\0q\0x", 12);
            // indexOf gives -1 when the name is missing, which makes at 11, so the check below
            // fails instead of writing at a wrong place.
            const qsizetype at = bytes.indexOf(format) + format.size();
            QVERIFY(at >= format.size());
            // The count is written big-endian, as the record keeps it.
            qToBigEndian<quint32>(0xFFFFFFFF, bytes.data() + at);
            QByteArray sum(4, Qt::Uninitialized);
            // The new checksum is the CRC-32 of every byte before it, stored big-endian, so the
            // record passes its checksum and only the count is wrong.
            qToBigEndian<quint32>(crc32Of(bytes), sum.data());
            writeFile(record, bytes + sum);
            break;
        }
        case CacheNameless: {
            // The one dump's 40 bytes stand before the names (an empty one, then "Old") and the
            // checksum; where its name starts is 12 bytes in.
            QByteArray bytes = readFile(record).chopped(4);
            // The dump's 40 bytes start 45 bytes before the end of the body (5 for the names, 40
            // for the dump), and its name's start lies 12 bytes into them. For a 100-byte body
            // that is offset 67.
            const qsizetype at = bytes.size() - 5 - 40 + 12;
            const quint32 past = 0x00FFFFFF;
            // Copied in host byte order: read either way, the offset is at least 0x00FFFFFF, far
            // past the five bytes of names.
            std::memcpy(bytes.data() + at, &past, sizeof past);
            QByteArray sum(4, Qt::Uninitialized);
            qToBigEndian<quint32>(crc32Of(bytes), sum.data());
            writeFile(record, bytes + sum);
            break;
        }
        case Version:
            // The record was written under the saved version, so it must not be served under this
            // one.
            QCoreApplication::setApplicationVersion(QStringLiteral("9.9.9"));
            break;
        }
        const DatSource read = readDatCached(path, cache);
        // Restored at once, so later reads, here and in other tests, run under the real version.
        QCoreApplication::setApplicationVersion(version);
        QCOMPARE(read.fromCache, fromCache);
        if (name.isEmpty()) {
            QVERIFY(read.fault);
            QVERIFY(read.entries.isEmpty());
            QVERIFY(!readDatCached(path, cache).fromCache); // nor is a broken DAT ever kept
            return;
        }
        QVERIFY(!read.fault);
        QCOMPARE(read.entries.size(), 1);
        QCOMPARE(read.entries[0].name, name);
        // What was read anew is what the cache answers next.
        const DatSource next = readDatCached(path, cache);
        // In the Version case the record was just written under 9.9.9, and the version is back
        // now, so this read parses again.
        QVERIFY(next.fromCache || change == Version);
        QCOMPARE(next.entries[0].name, name);
    }

#ifdef Q_OS_UNIX
    // A name the system holds as bytes that are not UTF-8 is listed and read all the same.
    void aDatNamedInOtherBytesIsRead()
    {
        QTemporaryDir work;
        // The name holds the byte 0xE9, which on its own is not valid UTF-8; decodeFileName turns
        // it into a QString that encodeFileName maps back to the same bytes.
        const QString name = decodeFileName("caf\xe9.DAT");
        const QString path = work.filePath(name);
        const QByteArray dat = "<datafile><game name=\"g\"><rom name=\"g.gb\" size=\"1\" "
                               "crc=\"1\"/></game></datafile>\n";
        // The file is created by the system call on the raw bytes, so its name on disk is exactly
        // those bytes; O_EXCL fails if the file already exists.
        const int fd = ::open(encodeFileName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, dat.constData(), dat.size()), dat.size());
        ::close(fd);
        // XDG_DATA_DIRS points at a folder that does not exist, so only the work folder is
        // searched and no lists installed on the system appear.
        qputenv("XDG_DATA_DIRS", work.filePath("none").toUtf8());
        // The upper-case .DAT ending is listed as well.
        QCOMPARE(datSourcePaths(work.path()), QStringList{path});
        QList<DatSource> sources;
        QCOMPARE(loadCatalogue({path}, &sources).size(), 1);
        QVERIFY(!sources[0].fault);
    }
#endif

    // The catalogue the window shares tells the DAT's states apart as the cache does, and a
    // reading that was stopped leaves nothing behind.
    void sharedCatalogueFollowsTheBytes()
    {
        QTemporaryDir work;
        const QString path = work.filePath("list.dat");
        // 32768 bytes, the size the DAT below lists.
        const QByteArray rom = patterned(32768, 'r');
        const std::optional<RomHashes> hashes = hashRom(write("rom.gb", rom));
        QVERIFY(hashes);
        // Every version of the DAT gets the same fixed modification time, and three-letter names
        // keep the size equal, so only the bytes tell "Old" from "New".
        const auto dat = [&](const char* name) {
            writeFile(path, QStringLiteral("<datafile><game name=\"%1\"><rom name=\"r.gb\" "
                                           "size=\"32768\" crc=\"%2\" sha1=\"%3\"/></game>"
                                           "</datafile>")
                                .arg(QLatin1String(name))
                                .arg(hashes->crc32, 8, 16, QChar(u'0'))
                                .arg(QLatin1String(hashes->sha1.toHex()))
                                .toUtf8());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000),
                                     QFileDevice::FileModificationTime));
        };
        // An empty string stands for no catalogue at all.
        const auto verdict = [&](const std::shared_ptr<const DatCatalogue>& catalogue) {
            return catalogue ? datVerdictText(catalogue->match(*hashes)) : QString();
        };

        dat("Old");
        // Before any load there is no catalogue at hand.
        QCOMPARE(verdict(catalogueAtHand({path})), QString());
        // With stop already set, the load gives up and returns null, and it keeps nothing for
        // catalogueAtHand to hand out.
        const std::atomic<bool> stop{true};
        QCOMPARE(sharedCatalogue({path}, &stop), nullptr);
        QCOMPARE(catalogueAtHand({path}), nullptr);
        // A full load, after which the same catalogue is at hand without loading again.
        QCOMPARE(verdict(sharedCatalogue({path})), QStringLiteral("verified: Old"));
        QCOMPARE(verdict(catalogueAtHand({path})), QStringLiteral("verified: Old"));
        dat("New"); // the same size and time
        // Same size and time, yet the shared catalogue is rebuilt from the new bytes, and
        // catalogueAtHand follows it.
        QCOMPARE(verdict(sharedCatalogue({path})), QStringLiteral("verified: New"));
        QCOMPARE(verdict(catalogueAtHand({path})), QStringLiteral("verified: New"));
    }

    // A dump is verified only when size, CRC-32 and SHA-1 all match. A missing SHA-1 or any one
    // value that differs leaves the ROM unlisted, and status baddump turns a full match into a
    // bad-dump verdict.
    void verdicts_data()
    {
        QTest::addColumn<QString>("size"); // as the DAT lists it; "=" for the ROM's own
        QTest::addColumn<QString>("crc");  // "=" for the ROM's own
        QTest::addColumn<QString>("sha1"); // "=" for the ROM's own
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("verdict");
        QTest::addRow("exact match") << "="
                                     << "="
                                     << "="
                                     << "verified"
                                     << "verified: Game";
        QTest::addRow("size matches, CRC differs") << "="
                                                   << "00000000"
                                                   << "="
                                                   << "verified"
                                                   << "not in the lists";
        QTest::addRow("CRC matches, SHA-1 differs") << "="
                                                    << "="
                                                    << "0000000000000000000000000000000000000000"
                                                    << ""
                                                    << "not in the lists";
        QTest::addRow("CRC and SHA-1 match, size differs") << "65536"
                                                           << "="
                                                           << "="
                                                           << ""
                                                           << "not in the lists";
        QTest::addRow("bad dump") << "="
                                  << "="
                                  << "="
                                  << "baddump"
                                  << "listed as a bad dump: Game";
        QTest::addRow("no SHA-1 to check") << "="
                                           << "="
                                           << ""
                                           << ""
                                           << "not in the lists";
    }
    void verdicts()
    {
        QFETCH(QString, size);
        QFETCH(QString, crc);
        QFETCH(QString, sha1);
        QFETCH(QString, status);
        QFETCH(QString, verdict);
        const QByteArray rom = makeRom({.title = "GAME", .seed = 'v'});
        const QString romPath = write("game.gb", rom);
        // "=" stands for the ROM's own value; anything else is written as the row gives it.
        const auto own = [](const QString& value, const QString& mine) {
            return value == u"=" ? mine : value;
        };
        // The sha1 and status attributes are left out when their column is empty, and the CRC-32
        // is padded to eight hex digits.
        const QString dat =
            QStringLiteral("<datafile><game name=\"Game\"><rom name=\"game.gb\" size=\"%1\" "
                           "crc=\"%2\"%3%4/></game></datafile>")
                .arg(own(size, QString::number(rom.size())),
                     own(crc, QStringLiteral("%1").arg(crc32Of(rom), 8, 16, QChar(u'0'))),
                     sha1.isEmpty() ? QString()
                                    : QStringLiteral(" sha1=\"%1\"").arg(own(sha1, sha1Hex(rom))),
                     status.isEmpty() ? QString() : QStringLiteral(" status=\"%1\"").arg(status));
        const DatCatalogue catalogue = loadCatalogue({write("game.dat", dat.toUtf8())});
        // readRom builds the report and lookUpDump fills its dat field from the catalogue;
        // report.dat must be set even when the verdict is "not in the lists".
        RomReport report = readRom(romPath);
        lookUpDump(report, catalogue);
        QVERIFY(report.dat);
        QCOMPARE(datVerdictText(*report.dat), verdict);
        // The same verdict ends the details text, after "Dump: ".
        QVERIFY2(romDetails(report).endsWith("Dump: " + verdict), qPrintable(romDetails(report)));
    }

#ifdef Q_OS_LINUX
    // Files larger than the memory they may cost: each is refused with its line, and what the
    // reader holds never follows the file's size. Their times are measured in bench_dats.
    void hostileDatsCostBoundedMemory_data()
    {
        // Reasons follow the order of hostileDats(), and the count check below keeps the two lists
        // in step; tooLong serves rows 0 and 3.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("reason");
        const QString tooLong =
            QStringLiteral("line 2: a comment, a tag or an attribute is longer");
        const QStringList reasons{
            tooLong, "line 2: elements are nested more than", "line 1: a description is longer",
            tooLong, "line 1: a description is longer",       "line 2: Entity 'e' not defined"};
        const QList<HostileDat> dats = hostileDats();
        QCOMPARE(dats.size(), reasons.size());
        for (int row = 0; row < dats.size(); ++row)
            QTest::addRow("%s", dats[row].name) << row << reasons[row];
    }
    void hostileDatsCostBoundedMemory()
    {
        QFETCH(int, row);
        QFETCH(QString, reason);
        // 64 << 20 bytes is 64 MiB of file, while the reader may grow by at most 24 << 10 KiB,
        // which is 24 MiB.
        constexpr qint64 FileBytes = 64 << 20;
        constexpr long MostKiB = 24 << 10;
        const QString path = dir_.filePath("hostile.dat");
        QVERIFY(hostileDats()[row].write(path, FileBytes));
        // The 64 MiB file is removed even when a check below fails.
        const auto removeFile = qScopeGuard([&] { QFile::remove(path); });

        // In a child of its own, so that its peak is its own.
        int pipe[2];
        QVERIFY(::pipe(pipe) == 0);
        // The child measures how much the peak resident size grows around readDat, in kilobytes as
        // Linux's getrusage gives ru_maxrss. It sends this back with the fault reason as
        // "<KiB>\n<reason>".
        const pid_t child = fork();
        if (child == 0) {
            rusage before{};
            getrusage(RUSAGE_SELF, &before);
            const DatSource source = readDat(path);
            rusage after{};
            getrusage(RUSAGE_SELF, &after);
            const QByteArray told = QByteArray::number(after.ru_maxrss - before.ru_maxrss) + '\n' +
                                    (source.fault ? source.fault->reason.toUtf8() : QByteArray());
            [[maybe_unused]] const auto written = ::write(pipe[1], told.data(), told.size());
            // _exit ends the child without running the exit handlers and Qt teardown it shares
            // with the parent.
            _exit(0);
        }
        ::close(pipe[1]);
        // The parent's write end is closed just above, so read returns 0 once the child has exited
        // and the loop ends.
        QByteArray told;
        char buffer[4096];
        for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
            told.append(buffer, got);
        ::close(pipe[0]);
        int status = 0;
        // The child is reaped and must have exited normally, not by a signal.
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));

        // lineEnd > 0 also requires a number before the newline.
        const qsizetype lineEnd = told.indexOf('\n');
        QVERIFY(lineEnd > 0);
        const long grewKiB = told.left(lineEnd).toLong();
        const QString fault = QString::fromUtf8(told.mid(lineEnd + 1));
        QVERIFY2(fault.startsWith(reason), qPrintable(fault));
        QVERIFY2(grewKiB < MostKiB, qPrintable(QString::number(grewKiB) + " KiB"));
    }
#endif

    // Debian's mame-data: the real lists this reader was made for.
    void systemSoftwareLists()
    {
        const QString hash = QStringLiteral("/usr/share/games/mame/hash/");
        // The test runs only when both lists are installed there.
        if (!QFileInfo::exists(hash + "gameboy.xml") || !QFileInfo::exists(hash + "gbcolor.xml"))
            QSKIP("mame-data is not installed");
        for (const QString& name : {QStringLiteral("gameboy.xml"), QStringLiteral("gbcolor.xml")}) {
            const DatSource source = readDat(hash + name);
            QVERIFY2(!source.fault, qPrintable(source.fault ? source.fault->message() : ""));
            QCOMPARE(source.format, QStringLiteral("MAME software list"));
            // The real lists each hold more than 1000 entries, and each entry must have a 20-byte
            // SHA-1, a nonzero size and a name.
            QVERIFY2(source.entries.size() > 1000,
                     qPrintable(QString::number(source.entries.size())));
            for (const DatEntry& entry : source.entries) {
                QCOMPARE(entry.sha1.size(), 20);
                QVERIFY(entry.size > 0);
                QVERIFY(!entry.name.isEmpty());
            }
        }
        // With XDG_DATA_DIRS at /usr/share and a user folder that does not exist, the only paths
        // found are the two installed lists, in this order.
        qputenv("XDG_DATA_DIRS", "/usr/share");
        const QStringList paths = datSourcePaths(dir_.filePath("none"));
        QCOMPARE(paths, QStringList({hash + "gameboy.xml", hash + "gbcolor.xml"}));
    }

    // A DAT past a block of records and of names, whose games list two dumps each: from the
    // cache, every entry is the one the parse gave, a name too long for anyone to read is cut
    // between two characters, and the last dump is found by its sums. A reading stopped
    // before the cache is read leaves it as it was. Last of all: the megabytes it leaves to the
    // allocator would be in the way of a test that measures a reading's peak.
    void aLargeDatIsKeptWhole()
    {
        QTemporaryDir work;
        const QString path = work.filePath("large.dat");
        const QString cache = work.filePath("cache");
        // Two dumps per game give 40000 entries.
        constexpr int Games = 20000;
        const auto gameName = [](int game) {
            // Game 7's name is U+00C4 (UTF-8 C3 84) repeated 40000 times; every other game has a
            // long multi-byte name with its own number.
            return game == 7 ? QByteArray("\xC3\x84").repeated(40000)
                             : "Spiel Nummer " + QByteArray::number(game) +
                                   " (Europa) (En,Fr,De,Es,It) (Rev 1) (\xC3\x84)";
        };
        // Each dump's SHA-1 is taken over its game's name and the dump's digit, so all 40000
        // differ.
        const auto sha1 = [&](int game, int dump) {
            return QCryptographicHash::hash(gameName(game) + char('0' + dump),
                                            QCryptographicHash::Sha1);
        };
        QByteArray xml = "<datafile>\n";
        for (int game = 0; game < Games; ++game) {
            xml += "<game name=\"" + gameName(game) + "\">";
            for (int dump = 0; dump < 2; ++dump)
                xml += "<rom name=\"r\" size=\"" + QByteArray::number(32768 << dump) + "\" crc=\"" +
                       QByteArray::number(2 * game + dump, 16) + "\" sha1=\"" +
                       sha1(game, dump).toHex() + "\"/>";
            xml += "</game>\n";
        }
        writeFile(path, xml + "</datafile>\n");

        const DatSource parsed = readDatCached(path, cache);
        QVERIFY(!parsed.fault);
        QVERIFY(!parsed.fromCache);
        const DatSource cached = readDatCached(path, cache);
        QVERIFY(cached.fromCache);
        // Every cached entry must equal the parsed one at the same index.
        QCOMPARE(cached.entries.size(), 2 * Games);
        for (qsizetype i = 0; i < cached.entries.size(); ++i) {
            const DatEntry kept = cached.entries[i];
            const DatEntry read = parsed.entries[i];
            QCOMPARE(kept.name, read.name);
            QCOMPARE(kept.size, read.size);
            QCOMPARE(kept.crc32, read.crc32);
            QCOMPARE(kept.sha1, read.sha1);
            QCOMPARE(kept.goodDump, read.goodDump);
        }
        // Game 7 is entries 14 and 15. Its 40000 characters come back as 32767, and since U+00C4
        // is one UTF-16 unit, the cut falls between two characters.
        QCOMPARE(cached.entries[14].name, QString(u'\u00C4').repeated(32767));
        QCOMPARE(cached.entries[15].name, cached.entries[14].name);
        const int last = Games - 1;
        // The last game's second dump is entry 2*19999+1 = 39999.
        QCOMPARE(cached.entries[2 * last + 1].name, QString::fromUtf8(gameName(last)));
        DatCatalogue catalogue;
        catalogue.add(cached);
        QCOMPARE(catalogue.size(), 2 * Games);
        // The size, CRC-32 and SHA-1 of that dump find it among all 40000 entries.
        QCOMPARE(datVerdictText(catalogue.match({65536, quint32(2 * last + 1), sha1(last, 1)})),
                 "verified: " + QString::fromUtf8(gameName(last)));

        const std::atomic<bool> stop{true};
        // With stop set before the call, the read reports stopped and gives no entries;
        // datIdentity also gives up, with an empty string.
        const DatSource halted = readDatCached(path, cache, &stop);
        QVERIFY(halted.stopped);
        QVERIFY(halted.entries.isEmpty());
        QCOMPARE(datIdentity(path, &stop), QString());
        // The stopped read left the record as it was, and it still answers.
        QVERIFY(readDatCached(path, cache).fromCache);
    }
};

// QTEST_GUILESS_MAIN provides the QCoreApplication whose application version the cache test
// changes, and it runs the slots in the order they are declared.
QTEST_GUILESS_MAIN(TestDat)
#include "tst_dat.moc"
