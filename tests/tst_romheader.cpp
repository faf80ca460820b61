// SPDX-License-Identifier: GPL-3.0-or-later
#include "RomFixtures.h"
#include "TestSupport.h"
#include "core/image/PackCheck.h"
#include "core/rom/CartridgeCodes.h"
#include "core/rom/ConsoleMode.h"
#include "core/rom/RomText.h"

#include <QProcess>
#include <QTemporaryDir>
#include <bit>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

// Tests the Game Boy ROM reader and the texts built from its results: header and global checksums,
// the verdict on a file, the title, maker code and colour flag, cartridge fields and features,
// notes on size and hardware, the detail text for the window, and the prepare-demo tool with its
// samples. Most cases are data-driven: each _data slot adds rows of bytes and expected values, and
// its partner slot fetches them. The partner either writes the bytes to a file in a shared
// temporary folder and reads them back with readRom, or parses them in memory with parseRomHeader.
// The metatype declarations let RomVerdict, RomNotes and ColourMode serve as QTest columns.
Q_DECLARE_METATYPE(RomVerdict)
Q_DECLARE_METATYPE(RomNotes)
Q_DECLARE_METATYPE(ColourMode)

namespace {

// The header of the worked example: entry point, logo, "DORVEL TEST", licensee "00", SGB
// licensee byte, version byte 0x01.
QByteArray exampleRom()
{
    // 32 KiB of zeros with only header bytes filled in. The header checksum at 0x14D and the
    // global checksum at 0x14E..0x14F are left zero, so tests set them where they need them.
    QByteArray rom(32768, '\0');
    rom.replace(0x100, 4, QByteArray::fromHex("00C35001"));
    rom.replace(0x104, NintendoLogo.size(), NintendoLogo);
    rom.replace(0x134, 11, "DORVEL TEST");
    rom.replace(0x144, 2, "00");
    rom[0x14A] = 0x01;
    rom[0x14B] = 0x33;
    return rom;
}

// Takes the array by value, so the caller's bytes stay as they were and the changed copy is
// returned; calls nest, as in withByte(withByte(good, 0x104, 0), 0x14D, 0).
QByteArray withByte(QByteArray bytes, int offset, quint8 value)
{
    bytes[offset] = char(value);
    return bytes;
}

// Makes the stored header checksum agree with the bytes, so a row can break something else, such
// as the logo, without the checksum failing too.
QByteArray withHeaderChecksumFixed(QByteArray rom)
{
    rom[0x14D] = char(plainHeaderChecksum(rom));
    return rom;
}

// Reference sum for the global checksum: every byte counted unsigned except the two that hold the
// checksum itself, then cut to the low 16 bits. The 32-bit total cannot overflow for the lengths
// tested, since even 1 MiB of 0xFF sums to less than 2^28.
quint16 plainGlobalSum(const QByteArray& rom)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < rom.size(); ++i) {
        if (i != 0x14E && i != 0x14F)
            sum += quint8(rom[i]);
    }
    return quint16(sum);
}

} // namespace

// One temporary folder serves every slot in a run, so files written by one test stay there for
// later ones unless they are overwritten or removed.
class TestRomHeader : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Each call overwrites the same game.gb, so only the latest bytes are ever read; menuArea is
    // the pack template to compare against, and an empty one means no template.
    RomReport readBack(const QByteArray& bytes, RomRead depth = RomRead::Header,
                       const QByteArray& menuArea = {})
    {
        writeFile(path("game.gb"), bytes);
        return readRom(path("game.gb"), menuArea, depth);
    }

private slots:
    // Both rows leave byte 0x14D at zero. The stored value is then compared with a nonzero
    // computed one, so the header check fails in each row. 0xE7 is 256 − 25: the 25 zero bytes
    // from 0x134 to 0x14C each take one more off a sum that starts at zero.
    void headerChecksumVectors_data()
    {
        QTest::addColumn<QByteArray>("rom");
        QTest::addColumn<int>("checksum");
        QTest::addRow("0x134..0x14C all zero") << QByteArray(0x150, '\0') << 0xE7;
        QTest::addRow("the worked example") << exampleRom() << 0x27;
    }
    // headerChecksum and the parsed header must agree on the computed value, and headerChecksumOk
    // must hold exactly when it equals the stored zero.
    void headerChecksumVectors()
    {
        QFETCH(QByteArray, rom);
        QFETCH(int, checksum);
        QCOMPARE(int(headerChecksum(rom)), checksum);
        const RomHeader header = parseRomHeader(rom);
        QCOMPARE(int(header.computedHeaderChecksum), checksum);
        QCOMPARE(header.headerChecksumOk(), checksum == 0);
    }

    void globalChecksumOfTheExample()
    {
        // 0x27 is the computed header checksum of exampleRom, so the header passes and only the
        // global checksum is still wrong.
        QByteArray rom = withByte(exampleRom(), 0x14D, 0x27);
        RomReport report = readBack(rom, RomRead::WholeFile);
        QVERIFY(report.globalChecksum);
        QCOMPARE(report.globalChecksum->computed, quint16(0x1A41));
        QCOMPARE(report.globalChecksum->stored, quint16(0));
        QVERIFY(!report.globalChecksum->ok());
        // A wrong global checksum leaves the verdict Good, unlike a wrong header checksum.
        QCOMPARE(report.verdict, RomVerdict::Good); // the console never looks at it

        // The stored global checksum is big-endian: high byte 0x1A at 0x14E, low byte 0x41 at
        // 0x14F. The computed value stays 0x1A41 because the sum skips these two bytes.
        rom[0x14E] = char(0x1A);
        rom[0x14F] = char(0x41);
        report = readBack(rom, RomRead::WholeFile);
        QCOMPARE(report.globalChecksum->computed, quint16(0x1A41));
        QCOMPARE(report.globalChecksum->stored, quint16(0x1A41));
        QVERIFY(report.globalChecksum->ok());
        QCOMPARE(report.header->title, QStringLiteral("DORVEL TEST"));
        // Byte 0x14B is 0x33 here, but the flag byte at 0x146 is still zero, and the superGameBoy
        // rows show that sgb needs both.
        QVERIFY(report.header->sgb == false);
    }

    // Lengths around the reader's chunk and its sixteen-byte steps.
    void globalChecksumOfAnyLength_data()
    {
        // 0x150 + 17 leaves one byte past a whole sixteen-byte step. 3 × 256 KiB + 31 ends inside
        // a chunk on an odd offset. 1 MiB gives a total far above 65535, so the result must be cut
        // to 16 bits.
        QTest::addColumn<qint64>("length");
        QTest::addRow("header only") << qint64(0x150);
        QTest::addRow("header and 17 bytes") << qint64(0x150 + 17);
        QTest::addRow("one chunk") << qint64(256 * 1024);
        QTest::addRow("odd length over several chunks") << qint64(3 * 256 * 1024 + 31);
        QTest::addRow("sums past 16 bits") << qint64(1 << 20);
    }
    void globalChecksumOfAnyLength()
    {
        QFETCH(qint64, length);
        // Bytes from 0x150 on are changed every 97 bytes. 97 is odd and shares no factor with
        // sixteen or the chunk size, so the 0xFF bytes fall at every position within a step.
        QByteArray rom = makeRom({.length = length});
        for (qsizetype i = 0x150; i < rom.size(); i += 97)
            rom[i] = char(0xFF); // high bytes, so a signed sum would show
        const RomReport report = readBack(rom, RomRead::WholeFile);
        QVERIFY(report.globalChecksum);
        QCOMPARE(report.globalChecksum->computed, plainGlobalSum(rom));
        // A header-only read leaves the global checksum unset rather than giving a partial sum.
        QVERIFY(!readBack(rom, RomRead::Header).globalChecksum);
    }

    void verdicts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("withTemplate");
        QTest::addColumn<RomVerdict>("verdict");

        // image is a menu ROM followed by a second ROM, with its checksums fixed afterwards. Its
        // first 32 KiB are the menu area that verdicts() rebuilds the same way as its template.
        const QByteArray good = makeRom();
        QByteArray image = makeRom({.title = "MENU"}) + makeRom({.seed = 'a'});
        fixChecksums(image);
        const QByteArray menu = image.left(32768);
        // Flipping the low bit of the stored header checksum breaks the header of a pack image
        // that otherwise matches the template.
        QByteArray brokenImage = withByte(image, 0x14D, quint8(image[0x14D]) ^ 1);

        QTest::addRow("good ROM") << good << true << RomVerdict::Good;
        // 0x150 bytes are exactly enough for the header, so the verdict still comes from the
        // header even with nothing after it; one byte fewer gives NotARom.
        QTest::addRow("header only, 0x150 bytes") << good.left(0x150) << false << RomVerdict::Good;
        QTest::addRow("0x14F bytes") << good.left(0x14F) << false << RomVerdict::NotARom;
        QTest::addRow("empty file") << QByteArray() << false << RomVerdict::NotARom;
        // A file without the logo counts as NotARom, even when its length alone would be
        // plausible.
        QTest::addRow("no logo, like a .gba")
            << patterned(65536, 'g') << false << RomVerdict::NotARom;
        // Only the byte at 0x133 changes, and the header checksum is made right again, so the logo
        // check alone decides NotARom.
        QTest::addRow("logo one bit off")
            << withHeaderChecksumFixed(withByte(good, 0x133, 0x3F)) << false << RomVerdict::NotARom;
        // A missing logo outranks a wrong header checksum: the result is NotARom, not
        // WillNotStart.
        QTest::addRow("no logo and a wrong checksum")
            << withByte(withByte(good, 0x104, 0), 0x14D, 0) << false << RomVerdict::NotARom;
        QTest::addRow("header checksum wrong")
            << withByte(good, 0x14D, quint8(good[0x14D]) + 1) << false << RomVerdict::WillNotStart;
        // 0x134 lies inside the range the header checksum covers, so changing the title after the
        // checksum was set is enough to stop the ROM from starting.
        QTest::addRow("title changed after the checksum")
            << withByte(good, 0x134, 'X') << false << RomVerdict::WillNotStart;
        QTest::addRow("global checksum wrong")
            << withByte(good, 0x14F, quint8(good[0x14F]) + 1) << false << RomVerdict::Good;
        // A file is a PackImage only when a template is given and its menu area matches. The same
        // bytes without a template are Good, and with a broken header they become WillNotStart.
        QTest::addRow("earlier pack image") << image << true << RomVerdict::PackImage;
        QTest::addRow("the template itself") << menu << true << RomVerdict::PackImage;
        QTest::addRow("pack image, no template given") << image << false << RomVerdict::Good;
        QTest::addRow("pack image with a broken header")
            << brokenImage << true << RomVerdict::WillNotStart;
        // The header is unchanged but the menu code at 0x7000 differs, so the whole 32 KiB area is
        // compared, not just the header.
        QTest::addRow("same header, other menu code")
            << withByte(image, 0x7000, quint8(image[0x7000]) + 1) << true << RomVerdict::Good;
    }
    void verdicts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, withTemplate);
        QFETCH(RomVerdict, verdict);
        QByteArray menuArea;
        // The template is written to Dorvel.16m and read back through readMenuArea, so these rows
        // also check that the template comes back at full 32 KiB size.
        if (withTemplate) {
            QByteArray image = makeRom({.title = "MENU"}) + makeRom({.seed = 'a'});
            fixChecksums(image);
            writeFile(path("Dorvel.16m"), image.left(32768));
            menuArea = readMenuArea(path("Dorvel.16m"));
            QCOMPARE(menuArea.size(), 32768);
        }
        // Both read depths must agree on verdict, length and header for every row. The global
        // checksum plays no part in the verdict, and a header is present exactly when the file
        // holds at least 0x150 bytes.
        for (const RomRead depth : {RomRead::Header, RomRead::WholeFile}) {
            const RomReport report = readBack(bytes, depth, menuArea);
            QCOMPARE(report.verdict, verdict);
            QVERIFY(!report.fault);
            QCOMPARE(report.length, bytes.size());
            QCOMPARE(report.header.has_value(), bytes.size() >= 0x150);
        }
        // Every verdict but Good counts as serious, including PackImage.
        QCOMPARE(isSerious(verdict), verdict != RomVerdict::Good);
    }

    void aShortTemplateIsComparedAsTheImageHoldsIt()
    {
        // A 1000-byte template has to be padded with zeros to the full 32 KiB before comparing; a
        // missing template gives an empty area, which means no template.
        const QByteArray shortTemplate = makeRom().left(1000);
        writeFile(path("short.16m"), shortTemplate);
        const QByteArray menuArea = readMenuArea(path("short.16m"));
        QCOMPARE(menuArea, shortTemplate + QByteArray(32768 - 1000, '\0'));
        // The template's header checksum holds for the image too; its global one does not.
        const QByteArray image = menuArea + makeRom({.seed = 'b'});
        // The image starts with the padded area, whose header bytes and header checksum are those
        // of the template, so it is recognised as a pack image.
        QCOMPARE(readBack(image, RomRead::Header, menuArea).verdict, RomVerdict::PackImage);
        QCOMPARE(readMenuArea(path("no such template")), QByteArray());
    }

    void filesThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addRow("missing") << "missing";
        QTest::addRow("vanished after listing") << "vanished";
        QTest::addRow("a folder named like a game") << "folder";
#ifdef Q_OS_UNIX
        // A read on a named pipe with no writer could wait forever, so readRom has to detect it
        // and fail instead.
        QTest::addRow("a named pipe, which must not block") << "pipe";
        QTest::addRow("no read permission") << "permission";
#endif
    }
    void filesThatCannotBeRead()
    {
        QFETCH(QString, kind);
        const QString target = path("odd.gb");
        // Each kind leaves target in a different state. For missing, nothing is ever created; for
        // vanished, a file is written and removed again before the read.
        if (kind == "vanished") {
            writeFile(target, makeRom());
            QVERIFY(QFile::remove(target));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(target));
        }
#ifdef Q_OS_UNIX
        else if (kind == "pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        } else if (kind == "permission") {
            writeFile(target, makeRom());
            // Only the owner's write bit is left. Some users, such as root, can read anyway, and
            // the access call checks for that before the test can count on a failure.
            QFile(target).setPermissions(QFileDevice::WriteOwner);
            if (::access(QFile::encodeName(target).constData(), R_OK) == 0)
                QSKIP("this user may read any file");
        }
#endif
        // Every unreadable kind must give the Unreadable verdict with a fault, no header and no
        // global checksum at both depths. The detail text is just the fault's reason.
        for (const RomRead depth : {RomRead::Header, RomRead::WholeFile}) {
            const RomReport report = readRom(target, {}, depth);
            QCOMPARE(report.verdict, RomVerdict::Unreadable);
            QVERIFY(report.fault);
            QVERIFY(!report.header);
            QVERIFY(!report.globalChecksum);
            // A pack would leave it out or fail: it will not work on the card.
            QVERIFY(isSerious(report.verdict));
            QCOMPARE(romDetails(report), "Cannot be read: " + report.fault->reason);
        }
        // readMenuArea treats an unreadable template like a missing one and returns an empty
        // array.
        QCOMPARE(readMenuArea(target), QByteArray());
        // Cleanup covers every kind: permissions are restored so the file can be deleted, then a
        // folder is removed recursively and a file or pipe removed. Each call does nothing where
        // its kind does not apply.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QDir(target).removeRecursively();
        QFile::remove(target);
    }

    void titles_data()
    {
        QTest::addColumn<QByteArray>("titleBytes"); // 0x134..0x143
        QTest::addColumn<int>("licensee");          // 0x14B
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("makerCode");
        QTest::addColumn<ColourMode>("colour");
        const auto bytes = [](const char* text, int length) { return QByteArray(text, length); };
        // With the byte at 0x143 below 0x80, all 16 bytes are title. With bit 7 set, the title
        // stops at 15 bytes. 0x80 means enhanced and 0xC0 colour only, while any other value with
        // bit 7 set, such as 0x84, still reads as Original.
        QTest::addRow("16 bytes, original game")
            << bytes("ABCDEFGHIJKLMNOP", 16) << 0x01 << "ABCDEFGHIJKLMNOP"
            << "" << ColourMode::Original;
        // Zero padding is cut off the title rather than shown.
        QTest::addRow("padded with zeros")
            << bytes("TETRIS\0\0\0\0\0\0\0\0\0\0", 16) << 0x01 << "TETRIS"
            << "" << ColourMode::Original;
        QTest::addRow("15 bytes, colour-enhanced")
            << bytes("ABCDEFGHIJKLMNO\x80", 16) << 0x01 << "ABCDEFGHIJKLMNO"
            << "" << ColourMode::Enhanced;
        QTest::addRow("15 bytes, colour only")
            << bytes("ABCDEFGHIJKLMNO\xC0", 16) << 0x01 << "ABCDEFGHIJKLMNO"
            << "" << ColourMode::ColourOnly;
        QTest::addRow("bit 7 set, no colour mode")
            << bytes("ABCDEFGHIJKLMNO\x84", 16) << 0x01 << "ABCDEFGHIJKLMNO"
            << "" << ColourMode::Original;
        // With licensee 0x33 and a 15-byte title, the last four title characters also give a maker
        // code, here AAXE. The title keeps them.
        QTest::addRow("maker code of a newer game")
            << bytes("POKEMON_SLVAAXE\x80", 16) << 0x33 << "POKEMON_SLVAAXE"
            << "AAXE" << ColourMode::Enhanced;
        // A title that ends in zeros before the colour byte has no maker code, even with licensee
        // 0x33.
        QTest::addRow("short title, no maker code")
            << bytes("DORVEL\0\0\0\0\0\0\0\0\0\x80", 16) << 0x33 << "DORVEL"
            << "" << ColourMode::Enhanced;
        // Lower-case letters in the last four places rule out a maker code.
        QTest::addRow("lower-case letters are no maker code")
            << bytes("ABCDEFGHIJKabcd\xC0", 16) << 0x33 << "ABCDEFGHIJKabcd"
            << "" << ColourMode::ColourOnly;
        QTest::addRow("control and high bytes shown as ?")
            << bytes("A\x01\xE9Z  \0\0\0\0\0\0\0\0\0\0", 16) << 0x01 << "A??Z"
            << "" << ColourMode::Original;
    }
    void titles()
    {
        QFETCH(QByteArray, titleBytes);
        QFETCH(int, licensee);
        QFETCH(QString, title);
        QFETCH(QString, makerCode);
        QFETCH(ColourMode, colour);
        // makeRom gives a valid ROM, and only the title field and licensee byte change on top of
        // it.
        QByteArray rom = makeRom();
        rom.replace(0x134, 16, titleBytes);
        rom[0x14B] = char(licensee);
        const RomHeader header = parseRomHeader(rom);
        QCOMPARE(header.title, title);
        QCOMPARE(header.makerCode, makerCode);
        QCOMPARE(header.colour, colour);
    }

    void fields_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("cartridge");
        QTest::addColumn<bool>("special");
        // The two size columns use -1 where the header's code names no known size, matching
        // value_or(-1) in fields().
        QTest::addColumn<qint64>("romBytes"); // -1: unknown
        QTest::addColumn<qint64>("ramBytes"); // -1: unknown
        // Rows at 0x147 change only the cartridge type, so the ROM and RAM sizes keep makeRom's
        // values, 32 KiB and none.
        QTest::addRow("ROM ONLY") << 0x147 << 0x00 << "ROM ONLY" << false << 32768LL << 0LL;
        QTest::addRow("MBC1+RAM+BATTERY")
            << 0x147 << 0x03 << "MBC1+RAM+BATTERY" << false << 32768LL << 0LL;
        // Type codes outside the known list are named unknown and count as special hardware.
        QTest::addRow("gap after MBC1") << 0x147 << 0x04 << "unknown" << true << 32768LL << 0LL;
        QTest::addRow("MBC2+BATTERY") << 0x147 << 0x06 << "MBC2+BATTERY" << false << 32768LL << 0LL;
        QTest::addRow("ROM+RAM+BATTERY")
            << 0x147 << 0x09 << "ROM+RAM+BATTERY" << false << 32768LL << 0LL;
        QTest::addRow("MMM01+RAM") << 0x147 << 0x0C << "MMM01+RAM" << true << 32768LL << 0LL;
        QTest::addRow("MBC3+TIMER+BATTERY")
            << 0x147 << 0x0F << "MBC3+TIMER+BATTERY" << false << 32768LL << 0LL;
        QTest::addRow("MBC3+RAM+BATTERY")
            << 0x147 << 0x13 << "MBC3+RAM+BATTERY" << false << 32768LL << 0LL;
        QTest::addRow("gap after MBC3") << 0x147 << 0x14 << "unknown" << true << 32768LL << 0LL;
        QTest::addRow("MBC5") << 0x147 << 0x19 << "MBC5" << false << 32768LL << 0LL;
        QTest::addRow("MBC5+RUMBLE+RAM+BATTERY")
            << 0x147 << 0x1E << "MBC5+RUMBLE+RAM+BATTERY" << false << 32768LL << 0LL;
        QTest::addRow("MBC6") << 0x147 << 0x20 << "MBC6" << true << 32768LL << 0LL;
        QTest::addRow("MBC7") << 0x147 << 0x22 << "MBC7+SENSOR+RUMBLE+RAM+BATTERY" << true
                              << 32768LL << 0LL;
        QTest::addRow("POCKET CAMERA")
            << 0x147 << 0xFC << "POCKET CAMERA" << true << 32768LL << 0LL;
        QTest::addRow("BANDAI TAMA5") << 0x147 << 0xFD << "BANDAI TAMA5" << true << 32768LL << 0LL;
        QTest::addRow("HuC3") << 0x147 << 0xFE << "HuC3" << true << 32768LL << 0LL;
        QTest::addRow("HuC1+RAM+BATTERY")
            << 0x147 << 0xFF << "HuC1+RAM+BATTERY" << true << 32768LL << 0LL;
        // The ROM size is 32 KiB shifted left by the code: 5 gives 32768 × 32 = 1048576 and 8
        // gives 8 MiB. Codes 9 and 0x53 have no size.
        QTest::addRow("ROM size code 5")
            << 0x148 << 0x05 << "ROM ONLY" << false << 1048576LL << 0LL;
        QTest::addRow("ROM size code 8")
            << 0x148 << 0x08 << "ROM ONLY" << false << 8388608LL << 0LL;
        QTest::addRow("ROM size code 9") << 0x148 << 0x09 << "ROM ONLY" << false << -1LL << 0LL;
        QTest::addRow("ROM size code 0x53") << 0x148 << 0x53 << "ROM ONLY" << false << -1LL << 0LL;
        // RAM codes do not follow size order: 2 is 8 KiB, 3 is 32 KiB, 4 is 128 KiB, 5 is 64 KiB.
        // Codes 1 and 6 have no size.
        QTest::addRow("RAM code 1") << 0x149 << 0x01 << "ROM ONLY" << false << 32768LL << -1LL;
        QTest::addRow("RAM 8 KiB") << 0x149 << 0x02 << "ROM ONLY" << false << 32768LL << 8192LL;
        QTest::addRow("RAM 32 KiB") << 0x149 << 0x03 << "ROM ONLY" << false << 32768LL << 32768LL;
        QTest::addRow("RAM 128 KiB") << 0x149 << 0x04 << "ROM ONLY" << false << 32768LL << 131072LL;
        QTest::addRow("RAM 64 KiB") << 0x149 << 0x05 << "ROM ONLY" << false << 32768LL << 65536LL;
        QTest::addRow("RAM code 6") << 0x149 << 0x06 << "ROM ONLY" << false << 32768LL << -1LL;
    }
    void fields()
    {
        QFETCH(int, offset);
        QFETCH(int, value);
        QFETCH(QString, cartridge);
        QFETCH(bool, special);
        QFETCH(qint64, romBytes);
        QFETCH(qint64, ramBytes);
        // Each row changes one byte at 0x147, 0x148 or 0x149, all after the logo, so logoOk must
        // still hold.
        const RomHeader header = parseRomHeader(withByte(makeRom(), offset, quint8(value)));
        QCOMPARE(cartridgeTypeName(header.cartridgeType), cartridge);
        QCOMPARE(isSpecialHardware(header.cartridgeType), special);
        QCOMPARE(header.romBytes.value_or(-1), romBytes);
        QCOMPARE(header.ramBytes.value_or(-1), ramBytes);
        QVERIFY(header.logoOk);
    }

    // What a cartridge keeps and carries, by its type (0x147) and RAM size code (0x149).
    void savesClockRumble_data()
    {
        // saveBytes is -1 where the saves carry no byte count, matching value_or(-1) in
        // savesClockRumble().
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("ram");
        QTest::addColumn<QString>("saves");
        QTest::addColumn<qint64>("saveBytes"); // -1: none given
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("rumble");
        QTest::addRow("ROM ONLY") << 0x00 << 0x00 << "none" << -1LL << "no"
                                  << "no";
        // Saves are kept only where the type has a battery. RAM without one, or a battery with RAM
        // code 0, gives none.
        QTest::addRow("MBC1+RAM, no battery") << 0x02 << 0x03 << "none" << -1LL << "no"
                                              << "no";
        QTest::addRow("MBC1+RAM+BATTERY, 8 KiB")
            << 0x03 << 0x02 << "battery-backed, 8 KiB" << 8192LL << "no"
            << "no";
        QTest::addRow("MBC1+RAM+BATTERY declaring no RAM") << 0x03 << 0x00 << "none" << -1LL << "no"
                                                           << "no";
        QTest::addRow("MBC2: built in, but no battery") << 0x05 << 0x00 << "none" << -1LL << "no"
                                                        << "no";
        // MBC2 saves use memory inside the mapper, so the text names it and gives no byte count,
        // whatever the RAM code.
        QTest::addRow("MBC2+BATTERY: 512 x 4 bits built in")
            << 0x06 << 0x00 << "battery-backed, 512 \u00D7 4 bits built in" << -1LL << "no"
            << "no";
        QTest::addRow("ROM+RAM+BATTERY, 32 KiB")
            << 0x09 << 0x03 << "battery-backed, 32 KiB" << 32768LL << "no"
            << "no";
        QTest::addRow("MMM01+RAM+BATTERY, 128 KiB")
            << 0x0D << 0x04 << "battery-backed, 128 KiB" << 131072LL << "no"
            << "no";
        // The timer type has a battery but declares no RAM, so there are no saves, yet the clock
        // is present.
        QTest::addRow("MBC3+TIMER+BATTERY: the battery keeps the clock")
            << 0x0F << 0x00 << "none" << -1LL << "yes"
            << "no";
        QTest::addRow("MBC3+TIMER+RAM+BATTERY, 32 KiB")
            << 0x10 << 0x03 << "battery-backed, 32 KiB" << 32768LL << "yes"
            << "no";
        // Type 0x10 with RAM code 5 gives 64 KiB, more than the 32 KiB of the row above.
        QTest::addRow("MBC30: MBC3+TIMER+RAM+BATTERY, 64 KiB")
            << 0x10 << 0x05 << "battery-backed, 64 KiB" << 65536LL << "yes"
            << "no";
        QTest::addRow("MBC3+RAM+BATTERY, 64 KiB")
            << 0x13 << 0x05 << "battery-backed, 64 KiB" << 65536LL << "no"
            << "no";
        QTest::addRow("MBC5+RAM+BATTERY, 128 KiB")
            << 0x1B << 0x04 << "battery-backed, 128 KiB" << 131072LL << "no"
            << "no";
        QTest::addRow("MBC5+RUMBLE") << 0x1C << 0x00 << "none" << -1LL << "no"
                                     << "yes";
        QTest::addRow("MBC5+RUMBLE+RAM, no battery") << 0x1D << 0x03 << "none" << -1LL << "no"
                                                     << "yes";
        QTest::addRow("MBC5+RUMBLE+RAM+BATTERY, 8 KiB")
            << 0x1E << 0x02 << "battery-backed, 8 KiB" << 8192LL << "no"
            << "yes";
        // MBC7 keeps saves although its RAM code is 0, so the size is given as not declared.
        QTest::addRow("MBC7: its EEPROM has no size code")
            << 0x22 << 0x00 << "battery-backed, size not declared" << -1LL << "no"
            << "yes";
        QTest::addRow("POCKET CAMERA, 128 KiB")
            << 0xFC << 0x04 << "battery-backed, 128 KiB" << 131072LL << "no"
            << "no";
        QTest::addRow("HuC1+RAM+BATTERY, 32 KiB")
            << 0xFF << 0x03 << "battery-backed, 32 KiB" << 32768LL << "no"
            << "no";
        // A battery with an unknown RAM code, 0x01, still keeps saves; only the size is not
        // declared.
        QTest::addRow("a battery and an unknown RAM code")
            << 0x1B << 0x01 << "battery-backed, size not declared" << -1LL << "no"
            << "no";
        // An unknown type gives unknown for saves, clock and rumble alike, even with a RAM code of
        // 2.
        QTest::addRow("unknown type after MBC1") << 0x04 << 0x02 << "unknown" << -1LL << "unknown"
                                                 << "unknown";
        QTest::addRow("unknown type without RAM") << 0x42 << 0x00 << "unknown" << -1LL << "unknown"
                                                  << "unknown";
    }
    void savesClockRumble()
    {
        QFETCH(int, type);
        QFETCH(int, ram);
        QFETCH(QString, saves);
        QFETCH(qint64, saveBytes);
        QFETCH(QString, clock);
        QFETCH(QString, rumble);
        const RomHeader header =
            parseRomHeader(makeRom({.cartridgeType = quint8(type), .ramSizeCode = quint8(ram)}));
        const CartridgeFeatures features =
            cartridgeFeatures(header.cartridgeType, header.ramSizeCode);
        QCOMPARE(savesText(features.saves), saves);
        QCOMPARE(features.saves.bytes.value_or(-1), saveBytes);
        // kept() must agree with the text: saves are kept exactly when the text begins with
        // battery.
        QCOMPARE(features.saves.kept(), saves.startsWith("battery"));
        QCOMPARE(featureText(features.clock), clock);
        QCOMPARE(featureText(features.rumble), rumble);
    }

    void superGameBoy_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("licensee");
        QTest::addColumn<bool>("sgb");
        // SGB support needs both the flag 0x03 at 0x146 and licensee 0x33 at 0x14B; either one
        // alone gives false.
        QTest::addRow("SGB functions") << 0x03 << 0x33 << true;
        QTest::addRow("flag with an old licensee") << 0x03 << 0x01 << false;
        QTest::addRow("no flag") << 0x00 << 0x33 << false;
    }
    void superGameBoy()
    {
        QFETCH(int, flag);
        QFETCH(int, licensee);
        QFETCH(bool, sgb);
        const QByteArray rom = withByte(withByte(makeRom(), 0x146, flag), 0x14B, licensee);
        QCOMPARE(parseRomHeader(rom).sgb, sgb);
    }

    void notes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<RomNotes>("notes");
        QTest::addRow("none") << makeRom() << RomNotes();
        // The size code 0 declares 32 KiB. A 64 KiB file differs from that, but its length is
        // still 32 KiB times a power of two.
        QTest::addRow("longer than declared")
            << makeRom({.length = 65536, .romSizeCode = 0}) << RomNotes(RomNote::LengthDiffers);
        // 40000 bytes is no multiple of 32768, so it gets both length notes.
        QTest::addRow("odd length") << makeRom({.length = 40000, .romSizeCode = 0})
                                    << (RomNote::LengthDiffers | RomNote::NotPowerOfTwo);
        // 98304 is 3 × 32768, so it differs from the 128 KiB that code 2 declares and is not 32
        // KiB times a power of two.
        QTest::addRow("three times 32 KiB, declared so wrongly")
            << makeRom({.length = 98304, .romSizeCode = 2})
            << (RomNote::LengthDiffers | RomNote::NotPowerOfTwo);
        QTest::addRow("unknown size code")
            << makeRom({.romSizeCode = 0x53}) << RomNotes(RomNote::UnknownRomSize);
        QTest::addRow("colour only")
            << makeRom({.colourFlag = 0xC0}) << RomNotes(RomNote::ColourOnly);
        // The colour-only flag gets a note, while the enhanced flag does not, since enhanced games
        // also run in monochrome.
        QTest::addRow("colour-enhanced is no note") << makeRom({.colourFlag = 0x80}) << RomNotes();
        QTest::addRow("MBC7") << makeRom({.cartridgeType = 0x22})
                              << RomNotes(RomNote::SpecialHardware);
        QTest::addRow("unknown cartridge type")
            << makeRom({.cartridgeType = 0x42}) << RomNotes(RomNote::SpecialHardware);
        // The 4 Mbit card holds 524288 bytes, and 491520 is that less 32768, the size of the menu
        // area. One byte more gets the TooBigFor4Mbit note.
        QTest::addRow("491,520 bytes fit the 4 Mbit card")
            << makeRom({.length = 491520, .romSizeCode = 4})
            << (RomNote::LengthDiffers | RomNote::NotPowerOfTwo);
        QTest::addRow("491,521 bytes do not")
            << makeRom({.length = 491521, .romSizeCode = 4})
            << (RomNote::LengthDiffers | RomNote::NotPowerOfTwo | RomNote::TooBigFor4Mbit);
        QTest::addRow("1 MiB, only the 16 Mbit card")
            << makeRom({.length = 1 << 20}) << RomNotes(RomNote::TooBigFor4Mbit);
        // 2064384 is 16 Mbit, 2097152 bytes, less the 32 KiB menu area. One byte more gets
        // TooBigForAnyCard, which replaces TooBigFor4Mbit rather than adding to it.
        QTest::addRow("2,064,384 bytes fit the 16 Mbit card")
            << makeRom({.length = 2064384, .romSizeCode = 6})
            << (RomNote::LengthDiffers | RomNote::NotPowerOfTwo | RomNote::TooBigFor4Mbit);
        QTest::addRow("2,064,385 bytes fit no card")
            << makeRom({.length = 2064385, .romSizeCode = 6})
            << (RomNote::LengthDiffers | RomNote::NotPowerOfTwo | RomNote::TooBigForAnyCard);
        // A wrong header checksum keeps the notes, but a missing logo clears them all, even the
        // length and colour ones.
        QTest::addRow("notes stay on a broken header")
            << withByte(makeRom({.colourFlag = 0xC0}), 0x14D, 0) << RomNotes(RomNote::ColourOnly);
        QTest::addRow("no notes without a logo")
            << withByte(makeRom({.length = 40000, .colourFlag = 0xC0}), 0x104, 0) << RomNotes();
    }
    void notes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(RomNotes, notes);
        const RomReport report = readBack(bytes);
        QCOMPARE(report.notes, notes);
        // Each note set yields one text per set flag, so the count of texts equals the number of
        // set bits.
        QCOMPARE(noteTexts(notes).size(), std::popcount(uint(notes.toInt())));
        // Notes never touch the verdict.
        QCOMPARE(report.verdict == RomVerdict::Good,
                 report.header->logoOk && report.header->headerChecksumOk());
    }

    void noteTextsAreDistinct()
    {
        // 0x7F sets the seven lowest flag bits. Each must give its own text, and removing
        // duplicates must leave all seven.
        QStringList all = noteTexts(RomNotes::fromInt(0x7F));
        QCOMPARE(all.size(), 7);
        all.removeDuplicates();
        QCOMPARE(all.size(), 7);
    }

    void textsForTheWindow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("details");
        // In each template, %1 stands for the computed header checksum, so the text needs no
        // hard-coded value. The good row's size code 1 declares 64 KiB, which the 65536-byte file
        // matches.
        QTest::addRow("good ROM")
            << makeRom({.length = 65536,
                        .title = "PUZZLE",
                        .colourFlag = 0x80,
                        .cartridgeType = 0x1E,
                        .romSizeCode = 1,
                        .ramSizeCode = 0x03})
            << "Title: PUZZLE\nColour mode: Game Boy Color enhanced\n"
               "Cartridge type: MBC5+RUMBLE+RAM+BATTERY (0x1E)\n"
               "Saves: battery-backed, 32 KiB\nReal-time clock: no\nRumble: yes\n"
               "On the card: runs on this card\n"
               "Size: 64 KiB declared, 64 KiB on disk\n"
               "Header checksum: ok (0x%1)\nVerdict: good";
        // Code 0x53 shows as unknown with its hex value. The size under 1 KiB steps is shown in
        // bytes, and the notes appear last, joined by semicolons.
        QTest::addRow("broken header checksum, odd size")
            << withByte(makeRom({.length = 40000, .romSizeCode = 0x53}), 0x14D, 0x00)
            << "Title: DORVEL TEST\nColour mode: Game Boy\nCartridge type: ROM ONLY (0x00)\n"
               "Saves: none\nReal-time clock: no\nRumble: no\n"
               "On the card: runs on this card\n"
               "Size: unknown (0x53) declared, 40000 bytes on disk\n"
               "Header checksum: wrong (stored 0x00, computed 0x%1)\nVerdict: will not start\n"
               "Notes: length is not 32 KiB times a power of two; unknown ROM size code";
        QTest::addRow("unknown cartridge type")
            << makeRom({.cartridgeType = 0x42, .ramSizeCode = 0x03})
            << "Title: DORVEL TEST\nColour mode: Game Boy\nCartridge type: unknown (0x42)\n"
               "Saves: unknown\nReal-time clock: unknown\nRumble: unknown\n"
               "On the card: unknown\n"
               "Size: 32 KiB declared, 32 KiB on disk\n"
               "Header checksum: ok (0x%1)\nVerdict: good\nNotes: special cartridge hardware";
        // With no header, the text gives only the size and the verdict. It has no %1, so
        // textsForTheWindow applies no argument.
        QTest::addRow("not a ROM") << QByteArray(100, 'x')
                                   << "Size: 100 bytes on disk, too short for a header\n"
                                      "Verdict: not a Game Boy ROM";
    }
    void textsForTheWindow()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, details);
        const RomReport report = readBack(bytes);
        // The computed checksum goes into %1 as upper-case hex of at least two digits, so 0x0A
        // shows as 0A.
        if (report.header)
            details = details.arg(QString::number(report.header->computedHeaderChecksum, 16)
                                      .toUpper()
                                      .rightJustified(2, u'0'));
        QCOMPARE(romDetails(report), details);
    }

    // prepare-demo answers --help and refuses an option it does not know, where it used to
    // make a folder of that name; a folder named like an option follows a "--".
    void prepareDemoReadsItsArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("made");
        QTest::addRow("help") << QStringList{"--help"} << 0 << "usage: prepare-demo FOLDER"
                              << "";
        QTest::addRow("unknown") << QStringList{"--bogus"} << 2 << "unknown option --bogus"
                                 << "";
        QTest::addRow("none") << QStringList{} << 2 << "usage: prepare-demo FOLDER"
                              << "";
        QTest::addRow("after --") << QStringList{"--", "-dashed"} << 0 << ""
                                  << "-dashed";
    }
    void prepareDemoReadsItsArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        QFETCH(QString, made);
        // The tool runs in an empty folder of its own, so any entry left there afterwards was made
        // by the tool.
        QTemporaryDir in;
        QProcess demo;
        demo.setWorkingDirectory(in.path());
        demo.start(PREPARE_DEMO, arguments);
        QVERIFY(demo.waitForFinished());
        QCOMPARE(demo.exitCode(), status);
        // Whether a message goes to standard output or standard error, the check still finds it,
        // since the two are joined.
        const QString output = demo.readAllStandardOutput() + demo.readAllStandardError();
        QVERIFY2(output.contains(said), qPrintable(output));
        const QStringList entries =
            QDir(in.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Only the row after -- may leave an entry, a folder named -dashed. Help, unknown options
        // and no arguments must leave the folder empty.
        QCOMPARE(entries, made.isEmpty() ? QStringList() : QStringList{made});
    }

    // The samples of the demo folder: valid headers, save the one that shows the warning.
    void demoSamples()
    {
        const QString demo = dir_.filePath("demo");
        QCOMPARE(QProcess::execute(PREPARE_DEMO, {demo}), 0);
        // The pattern matches .gb and .gbc files but not the template Dorvel.16m or the zip file,
        // which are checked apart.
        const QStringList games = QDir(demo).entryList({"*.gb*"}, QDir::Files);
        QCOMPARE(games.size(), 7);
        const QByteArray menuArea = readMenuArea(demo + "/Dorvel.16m");
        for (const QString& name : games) {
            const RomReport report = readRom(demo + "/" + name, menuArea, RomRead::WholeFile);
            const bool broken = name == "Warp Zone (bad checksum).gb";
            QVERIFY2(report.verdict == (broken ? RomVerdict::WillNotStart : RomVerdict::Good),
                     qPrintable(name + ": " + verdictText(report.verdict)));
            // Only the TooBigFor4Mbit and ColourOnly notes may appear among the samples. Any other
            // note fails the test.
            QCOMPARE(report.notes & ~RomNotes(RomNote::TooBigFor4Mbit | RomNote::ColourOnly),
                     RomNotes());
            // Reading the whole file gives a global checksum, so the pointer is set, and each
            // sample stores a correct one.
            QVERIFY2(report.globalChecksum->ok(), qPrintable(name));
            QVERIFY2(!report.header->title.isEmpty(), qPrintable(name));
        }

        // One game is zipped, as ROM sets keep theirs.
        const RomReport zipped = readRom(demo + "/Zoo Keeper.zip", menuArea, RomRead::WholeFile);
        QCOMPARE(zipped.verdict, RomVerdict::Good);
        QCOMPARE(zipped.header->title, QString("ZOO KEEPER"));

        // A monochrome menu, so that the good samples show every note but the one of a
        // monochrome game behind a colour menu.
        const std::optional<MenuMode> menu = menuMode(menuArea);
        // The menu's header must say neither colour nor Super Game Boy, so the pack check raises
        // the notes of a monochrome menu.
        QVERIFY(menu);
        QVERIFY(!menu->colour && !menu->sgb);
        QStringList good;
        for (const QString& name : games) {
            if (name != "Warp Zone (bad checksum).gb")
                good.append(demo + "/" + name);
        }
        QStringList notes, serious;
        // Serious concerns are named by the file name of their first game, while notes are
        // compared by text alone.
        for (const PackConcern& concern : checkPack(good, menuArea).concerns) {
            if (concern.serious)
                serious.append(QFileInfo(concern.games.first()).fileName() + ": " + concern.text);
            else
                notes.append(concern.text);
        }
        QCOMPARE(serious,
                 QStringList{"ROCKET.GBC: will not run behind the monochrome menu (colour only)"});
        // The notes come in a fixed order: shared saves, lost colour, lost SGB features, the MBC1
        // mapper, then the missing clock.
        QCOMPARE(notes, QStringList({"3 games keep saves; on a card whose save memory all games "
                                     "share, saving in one can overwrite another's",
                                     "runs without colour behind the monochrome menu",
                                     "loses its Super Game Boy features: the menu's header does "
                                     "not enable them",
                                     "MBC1: may not run on this card (its mapper works like "
                                     "MBC5); a patch to MBC5 helps",
                                     "its clock will not run (the card has no clock)"}));
    }

    void sizeTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // Sizes are shown in MiB when they divide by 1048576, in KiB when they divide by 1024, and
        // in bytes otherwise. So 1.5 MiB shows as 1536 KiB, and 40000 shows in bytes.
        QTest::addRow("zero") << 0LL << "0 bytes";
        QTest::addRow("under 1 KiB") << 1000LL << "1000 bytes";
        QTest::addRow("32 KiB") << 32768LL << "32 KiB";
        QTest::addRow("1 MiB") << 1048576LL << "1 MiB";
        QTest::addRow("1.5 MiB") << 1572864LL << "1536 KiB";
        QTest::addRow("odd") << 40000LL << "40000 bytes";
    }
    void sizeTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(sizeText(bytes), text);
    }
};

// Creates the application and runs every private slot of TestRomHeader, each test with its _data
// rows.
QTEST_MAIN(TestRomHeader)
#include "tst_romheader.moc"
