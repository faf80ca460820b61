// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArchiveFixtures.h"
#include "RomFixtures.h"
#include "TestSupport.h"
#include "core/image/PackImage.h"
#include "core/rom/DatCatalogue.h"
#include "core/rom/GameInput.h"
#include "core/rom/RomFile.h"
#include "core/rom/RomHash.h"

#include <QTemporaryDir>

namespace {

const QByteArray Rom = makeRom({.length = 65536, .title = "ZIPPED"});

// The archive with one byte near the end of the first member's packed data changed, its
// directory left whole: the header still unpacks, the whole game does not.
QByteArray withDataDamaged(QByteArray zip)
{
    qsizetype end = zip.indexOf(QByteArray("PK\x07\x08", 4));
    if (end < 0)
        end = zip.indexOf(QByteArray("PK\x01\x02", 4));
    zip[end - 20] = char(zip[end - 20] ^ 0x55);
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

        const QByteArray deflated = makeArchive(
            "zip", {{"Zipped (World).gb", Rom}, {"ReadMe.txt", "hi"}}, "zip:compression=deflate");
        QTest::addRow("zip, stored")
            << "game.zip"
            << makeArchive("zip", {{"Zipped (World).gb", Rom}}, "zip:compression=store") << "";
        QTest::addRow("zip, deflated") << "game.ZIP" << deflated << "";
        QTest::addRow("7z") << "game.7z"
                            << makeArchive("7zip", {{"notes.txt", "x"}, {"sub/Zipped.gbc", Rom}})
                            << "";
        QTest::addRow("two games")
            << "two.zip" << makeArchive("zip", {{"a.gb", Rom}, {"b.gbc", Rom}})
            << "Holds several games";
        QTest::addRow("no game") << "none.7z" << makeArchive("7zip", {{"a.txt", "x"}})
                                 << "Holds no game";
        QTest::addRow("damaged") << "damaged.zip" << withDataDamaged(deflated) << "damaged";
        QTest::addRow("cut short")
            << "cut.zip" << deflated.left(deflated.size() / 2) << "Is no archive that can be read";
        QByteArray lying = makeArchive("zip", {{"bomb.gb", Rom + QByteArray(1 << 20, '\0')}},
                                       "zip:compression=deflate");
        claimZipSize(lying, quint32(Rom.size()));
        QTest::addRow("lying about its size") << "bomb.zip" << lying << "longer game";
        QTest::addRow("encrypted")
            << "secret.zip"
            << makeArchive("zip", {{"a.gb", Rom}}, "zip:encryption=zipcrypt", "passphrase")
            << "Is encrypted";
        QTest::addRow("not an archive") << "plain.zip" << Rom << "Is no archive that can be read";
    }
    void readsTheOneGame()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, archive);
        QFETCH(QString, fault);
        const QString path = write(name, archive);
        const QString plain = write("plain.gb", Rom);
        const QString menu = write("menu.16m", QByteArray(32768, 'M'));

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
            QCOMPARE(report.header->title, QString("ZIPPED"));
            QCOMPARE(report.hashes->crc32, crc32Of(Rom));
            QVERIFY2(!written, qPrintable(written ? written->message() : QString()));
            QCOMPARE(readFile(dir_.filePath("image.gb")), QByteArray(32768, 'M') + Rom + Rom);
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
        QVERIFY(readArchiveForListing(path));
        RomReport report = readRom(path);
        QCOMPARE(report.header->title, QString("ZIPPED"));
        QCOMPARE(gameLength(path), std::optional<qint64>(Rom.size()));

        const QByteArray other = makeRom({.length = 32768, .title = "REPLACED"});
        write("kept.zip", makeArchive("zip", {{"Kept.gb", other}}));
        report = readRom(path);
        QCOMPARE(report.header->title, QString("REPLACED"));
        QCOMPARE(report.length, other.size());
        QCOMPARE(gameLength(path), std::optional<qint64>(other.size()));

        // Told by the listing, then changed before its bytes are read.
        QVERIFY(readArchiveForListing(path));
        GameInput game;
        QVERIFY(game.open(path));
        QCOMPARE(game.size(), other.size());
        write("kept.zip", makeArchive("zip", {{"Kept.gb", Rom}}));
        QByteArray bytes(other.size(), Qt::Uninitialized);
        QVERIFY(!game.read(bytes.data(), bytes.size()));
        QCOMPARE(game.fault().reason, QString("Was changed while it was read"));
    }
};

QTEST_GUILESS_MAIN(TestArchives)
#include "tst_archives.moc"
