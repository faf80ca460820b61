// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArchiveFixtures.h"
#include "RomFixtures.h"
#include "TestSupport.h"
#include "core/image/PackImage.h"
#include "core/rom/DatCatalogue.h"
#include "core/rom/GameInput.h"
#include "core/rom/RomFile.h"
#include "core/rom/RomHash.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

const QByteArray Rom = makeRom({.length = 65536, .title = "ZIPPED"});

void putLittle(QByteArray& to, quint32 value, int count)
{
    for (int i = 0; i < count; ++i)
        to.append(char(value >> (8 * i)));
}

// A .zip of `game` whose deflated data starts with `emptyBlocks` empty stored blocks: a valid
// stream, made to cost a reader as much input as it likes before the first byte comes out.
QByteArray zipWithEmptyBlocksFirst(const QByteArray& game, int emptyBlocks)
{
    const QByteArray made = makeArchive("zip", {{"Slow.gb", game}}, "zip:compression=deflate");
    const qsizetype directory = made.indexOf(QByteArray("PK\x01\x02", 4));
    const qsizetype dataAt = 30 + qFromLittleEndian<quint16>(made.constData() + 26) +
                             qFromLittleEndian<quint16>(made.constData() + 28);
    QByteArray deflated;
    for (int i = 0; i < emptyBlocks; ++i)
        deflated.append(QByteArray("\x00\x00\x00\xff\xff", 5));
    deflated += made.mid(dataAt, qFromLittleEndian<quint32>(made.constData() + directory + 20));

    const QByteArray name = "Slow.gb";
    const auto entry = [&](QByteArray& to) {
        putLittle(to, 20, 2); // version needed
        putLittle(to, 0, 2);  // flags
        putLittle(to, 8, 2);  // deflated
        putLittle(to, 0, 4);  // time and date
        putLittle(to, crc32Of(game), 4);
        putLittle(to, quint32(deflated.size()), 4);
        putLittle(to, quint32(game.size()), 4);
        putLittle(to, quint32(name.size()), 2);
        putLittle(to, 0, 2); // extra field
    };
    QByteArray zip;
    putLittle(zip, 0x04034b50, 4);
    entry(zip);
    zip += name + deflated;
    const qsizetype directoryAt = zip.size();
    putLittle(zip, 0x02014b50, 4);
    putLittle(zip, 20, 2); // made by
    entry(zip);
    putLittle(zip, 0, 2 + 2 + 2 + 4 + 4); // comment, disk, attributes, local header at 0
    zip += name;
    const qsizetype directoryBytes = zip.size() - directoryAt;
    putLittle(zip, 0x06054b50, 4);
    putLittle(zip, 0, 4); // disks
    putLittle(zip, 1, 2);
    putLittle(zip, 1, 2);
    putLittle(zip, quint32(directoryBytes), 4);
    putLittle(zip, quint32(directoryAt), 4);
    putLittle(zip, 0, 2);
    return zip;
}

} // namespace

class TestArchives : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    QString write(const QString& name, const QByteArray& bytes)
    {
        writeFile(dir_.filePath(name), bytes);
        return dir_.filePath(name);
    }

private slots:
    // An archive with exactly one game reads as that game: its size, its header, and its
    // bytes in an image, byte for byte the image of the unpacked game. Any other is a file
    // that cannot be read, with its reason, and nothing is written from it.
    void readsTheOneGame_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("fault"); // empty: the game is read
        QTest::addColumn<bool>("listed");   // by its directory, which may look whole

        const QByteArray deflated = makeArchive(
            "zip", {{"Zipped (World).gb", Rom}, {"ReadMe.txt", "hi"}}, "zip:compression=deflate");
        QTest::addRow("zip, stored")
            << "game.zip"
            << makeArchive("zip", {{"Zipped (World).gb", Rom}}, "zip:compression=store") << ""
            << true;
        QTest::addRow("zip, deflated") << "game.ZIP" << deflated << "" << true;
        QTest::addRow("7z") << "game.7z"
                            << makeArchive("7zip", {{"notes.txt", "x"}, {"sub/Zipped.gbc", Rom}})
                            << "" << true;
        // One solid block, unpacked from its start: a large file before the game is read
        // through, as 7z itself reads it, where a skip over it would fail.
        QTest::addRow("7z, a game behind 1 MiB of another file")
            << "behind.7z"
            << makeArchive("7zip", {{"Manual.pdf", patterned(1 << 20, 'm')}, {"Zipped.gb", Rom}})
            << "" << true;
        QTest::addRow("two games")
            << "two.zip" << makeArchive("zip", {{"a.gb", Rom}, {"b.gbc", Rom}})
            << "Holds several games" << false;
        QTest::addRow("no game") << "none.7z" << makeArchive("7zip", {{"a.txt", "x"}})
                                 << "Holds no game" << false;
        QTest::addRow("damaged") << "damaged.zip" << withDataDamaged(deflated) << "damaged" << true;
        QTest::addRow("cut short") << "cut.zip" << deflated.left(deflated.size() / 2)
                                   << "Is no archive that can be read" << false;
        QByteArray lying = makeArchive("zip", {{"bomb.gb", Rom + QByteArray(1 << 20, '\0')}},
                                       "zip:compression=deflate");
        claimZipSize(lying, quint32(Rom.size()));
        QTest::addRow("lying about its size") << "bomb.zip" << lying << "longer game" << true;
        // One byte more than the largest cartridge holds, as the directory truly says.
        const QByteArray huge = Rom + QByteArray((8 << 20) + 1 - Rom.size(), '\0');
        QTest::addRow("zip, a game past 8 MiB")
            << "huge.zip" << makeArchive("zip", {{"Huge.gb", huge}}, "zip:compression=deflate")
            << "Holds a game larger than any Game Boy game" << false;
        QTest::addRow("7z, a game past 8 MiB")
            << "huge.7z" << makeArchive("7zip", {{"Huge.gb", huge}})
            << "Holds a game larger than any Game Boy game" << false;
        QTest::addRow("encrypted")
            << "secret.zip"
            << makeArchive("zip", {{"a.gb", Rom}}, "zip:encryption=zipcrypt", "passphrase")
            << "Is encrypted" << false;
        QTest::addRow("not an archive")
            << "plain.zip" << Rom << "Is no archive that can be read" << false;
    }
    void readsTheOneGame()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, archive);
        QFETCH(QString, fault);
        QFETCH(bool, listed);
        const QString path = write(name, archive);
        const QString plain = write("plain.gb", Rom);
        const QString menu = write("menu.16m", QByteArray(32768, 'M'));

        // The listing's read serves the header scan, and then the whole read below.
        QCOMPARE(readArchivesForListing({path}), QList<bool>{listed});
        if (listed) {
            const RomReport listedReport = readRom(path);
            QVERIFY(listedReport.header);
            QCOMPARE(listedReport.header->title, QString("ZIPPED"));
        }

        QFile::remove(dir_.filePath("image.gb"));
        const RomReport report = readRom(path, {}, RomRead::WholeFile);
        PackWriter writer;
        std::optional<FileFault> written =
            writer.write(menu, dir_.filePath("image.gb"), {path, plain});
        if (!written)
            written = writer.commit();
        if (fault.isEmpty()) {
            QCOMPARE(gameLength(path), std::optional<qint64>(Rom.size()));
            QCOMPARE(report.verdict, RomVerdict::Good);
            QVERIFY(report.header);
            QCOMPARE(report.header->title, QString("ZIPPED"));
            QCOMPARE(report.hashes->crc32, crc32Of(Rom));
            QVERIFY2(!written, qPrintable(written ? written->message() : QString()));
            // Games of 64 KiB start at multiples of it: erased flash stands before the first.
            QCOMPARE(readFile(dir_.filePath("image.gb")),
                     QByteArray(32768, 'M') + QByteArray(32768, '\xFF') + Rom + Rom);
        } else {
            QCOMPARE(report.verdict, RomVerdict::Unreadable);
            QVERIFY2(report.fault->reason.contains(fault), qPrintable(report.fault->reason));
            QVERIFY(written);
            QVERIFY2(written->reason.contains(fault), qPrintable(written->reason));
            QVERIFY(!QFile::exists(dir_.filePath("image.gb")));
        }
    }

    // The DAT check takes a zipped game's CRC32 from the archive's directory: a game in no
    // list is told so without a byte of it unpacked (here its packed data is damaged, which
    // unpacking would meet).
    void theDatCheckReadsTheDirectoryOnly()
    {
        const QString path = write(
            "game.zip",
            withDataDamaged(makeArchive("zip", {{"Zipped.gb", Rom}}, "zip:compression=deflate")));
        GameInput game;
        QVERIFY(game.open(path));
        QCOMPARE(game.knownCrc32(), std::optional<quint32>(crc32Of(Rom)));

        DatSource lists;
        const QByteArray other = makeRom({.length = 65536, .title = "OTHER"});
        lists.entries = {{"Other Game", other.size(), crc32Of(other),
                          QCryptographicHash::hash(other, QCryptographicHash::Sha1), true}};
        DatCatalogue catalogue;
        catalogue.add(lists);
        RomReport report = readRom(path);
        QCOMPARE(report.verdict, RomVerdict::Good); // the header comes before the damage
        lookUpDump(report, catalogue);
        QVERIFY(!report.fault);
        QVERIFY(report.dat);
        QCOMPARE(report.dat->verdict, DatVerdict::NotListed);
        QVERIFY(!report.hashes); // no SHA-1: nothing was unpacked for it
    }

    // What a listing read of an archive serves the header scan and the figures only while the
    // archive is as it was; replaced, it is read anew, and one replaced between a header read
    // and the unpacking is refused rather than packed at the length told before.
    void aListingsReadFollowsTheArchive()
    {
        const QString path = write("kept.zip", makeArchive("zip", {{"Kept.gb", Rom}}));
        QCOMPARE(readArchivesForListing({path}), QList<bool>{true});
        RomReport report = readRom(path);
        QVERIFY(report.header);
        QCOMPARE(report.header->title, QString("ZIPPED"));
        QCOMPARE(gameLength(path), std::optional<qint64>(Rom.size()));

        const QByteArray other = makeRom({.length = 32768, .title = "REPLACED"});
        write("kept.zip", makeArchive("zip", {{"Kept.gb", other}}));
        report = readRom(path);
        QVERIFY(report.header);
        QCOMPARE(report.header->title, QString("REPLACED"));
        QCOMPARE(report.length, other.size());
        QCOMPARE(gameLength(path), std::optional<qint64>(other.size()));

        // Told by the listing, then changed before its bytes are read.
        QCOMPARE(readArchivesForListing({path}), QList<bool>{true});
        GameInput game;
        QVERIFY(game.open(path));
        QCOMPARE(game.size(), other.size());
        write("kept.zip", makeArchive("zip", {{"Kept.gb", Rom}}));
        QByteArray bytes(other.size(), Qt::Uninitialized);
        QVERIFY(!game.read(bytes.data(), bytes.size()));
        QCOMPARE(game.fault().reason, QString("Was changed while it was read"));

        // A return to the folder lists what the archive holds now.
        QCOMPARE(readArchivesForListing({path}), QList<bool>{true});
        write("kept.zip", makeArchive("zip", {{"Kept.gb", Rom}, {"Other.gb", Rom}}));
        QCOMPARE(readArchivesForListing({path}), QList<bool>{false});
    }

    // The listing reads a header's packed bytes only as far as a packer could have spent on
    // it, whatever the archive: a stream that makes a reader take a megabyte before the first
    // byte comes out does not make the window wait for that megabyte. The scan, away from the
    // window, still reads the game.
    void aListingReadsNoFurtherThanAHeaderNeeds()
    {
        const QString path = write("slow.zip", zipWithEmptyBlocksFirst(Rom, 200000));
        QVERIFY(QFileInfo(path).size() > 1000000);
#ifdef Q_OS_LINUX
        const qint64 before = bytesRead();
#endif
        QCOMPARE(readArchivesForListing({path}), QList<bool>{true});
#ifdef Q_OS_LINUX
        const qint64 read = bytesRead() - before;
        QVERIFY2(read < 100 * 1024, qPrintable(QString::number(read)));
#endif
        const RomReport report = readRom(path);
        QCOMPARE(report.verdict, RomVerdict::Good);
        QVERIFY(report.header);
        QCOMPARE(report.header->title, QString("ZIPPED"));
    }
};

QTEST_GUILESS_MAIN(TestArchives)
#include "tst_archives.moc"
