// SPDX-License-Identifier: GPL-3.0-or-later
// What the pack check says of a selection: the notes on saves, console mode and clocks.
#include "RomFixtures.h"
#include "TestSupport.h"
#include "core/image/PackCheck.h"
#include "core/image/PackImage.h"
#include "core/rom/CartridgeCodes.h"
#include "core/rom/RomHash.h"
#include "core/rom/RomText.h"

#include <QTemporaryDir>

namespace {

// With every field left at its default, a game is monochrome, of type 0x00, with no RAM, no SGB
// and a valid header; each case sets only the fields it needs.
struct Game
{
    quint8 colourFlag = 0x00;
    quint8 cartridgeType = 0x00;
    quint8 ramSizeCode = 0x00;
    bool sgb = false;
    bool broken = false; // header checksum wrong
};

// Builds the header through makeRom; an sgb game has two header bytes changed and its checksums
// fixed again so that it still starts. broken is applied last, after fixChecksums, which would
// otherwise undo it. The char arithmetic wraps, so the checksum always ends up different from the
// right one.
QByteArray romOf(const Game& game, const QByteArray& title = "GAME")
{
    QByteArray rom = makeRom({.title = title,
                              .colourFlag = game.colourFlag,
                              .cartridgeType = game.cartridgeType,
                              .ramSizeCode = game.ramSizeCode});
    if (game.sgb) {
        rom[0x146] = 0x03;
        rom[0x14B] = 0x33;
        fixChecksums(rom);
    }
    if (game.broken)
        rom[0x14D] = char(rom[0x14D] + 1);
    return rom;
}

// The menu template's start: "invalid" has a header checksum the console refuses.
enum class Menu { Monochrome, Enhanced, ColourOnly, MonochromeSgb, Invalid, NoHeader };

// Menu::Monochrome breaks out to the shared return, so the switch still names every enumerator.
// NoHeader is 32768 patterned bytes with no header laid out.
QByteArray menuOf(Menu menu)
{
    switch (menu) {
    case Menu::Enhanced:
        return romOf({.colourFlag = 0x80}, "MENU");
    case Menu::ColourOnly:
        return romOf({.colourFlag = 0xC0}, "MENU");
    case Menu::MonochromeSgb:
        return romOf({.sgb = true}, "MENU");
    case Menu::Invalid:
        return romOf({.colourFlag = 0x80, .broken = true}, "MENU");
    case Menu::NoHeader:
        return patterned(32768, 'M');
    case Menu::Monochrome:
        break;
    }
    return romOf({}, "MENU");
}

} // namespace

// Lets Game and Menu serve as QTest data columns.
Q_DECLARE_METATYPE(Game)
Q_DECLARE_METATYPE(Menu)

class TestPackCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    // Writes the games as a.gb, b.gb, ... and checks them against the menu; each concern as
    // "TEXT: GAMES" for a note, "GAME: TEXT" for a serious one.
    QStringList check(const QList<Game>& games, Menu menu = Menu::Monochrome)
    {
        QStringList paths;
        for (qsizetype i = 0; i < games.size(); ++i) {
            // Files are named 'a' + i, so three games become a.gb, b.gb and c.gb; each test case
            // writes them again, over the last case's files.
            paths.append(dir_.filePath(QString(QChar(char16_t(u'a' + i))) + ".gb"));
            writeFile(paths.last(), romOf(games[i]));
        }
        const PackCheck result = checkPack(paths, menuOf(menu));
        QStringList lines;
        for (const PackConcern& concern : result.concerns) {
            QStringList names;
            for (const QString& path : concern.games)
                names.append(QFileInfo(path).fileName());
            // The games are joined with ", ", e.g. "a.gb, c.gb", and concernLine places them
            // according to the kind of concern.
            lines.append(concernLine(concern, names.join(", ")));
        }
        return lines;
    }

private slots:
    // The console starts in the menu's mode, and every game runs in it.
    void consoleModeAgainstTheMenu_data()
    {
        QTest::addColumn<Menu>("menu");
        QTest::addColumn<Game>("game");
        QTest::addColumn<QString>("note"); // empty: none

        // A note, in the "TEXT: GAMES" form, while wontRun is serious and names the game first.
        const QString noColour = "runs without colour behind the monochrome menu: a.gb";
        const QString wontRun = "a.gb: will not run behind the monochrome menu (colour only)";
        const QString noPalettes =
            "runs without the compatibility palettes behind the colour menu: a.gb";
        const struct
        {
            const char* name;
            Menu menu;
            // The note expected for a monochrome (0x00), a colour-enhanced (0x80) and a
            // colour-only (0xC0) game behind this menu; an empty string means no note. For
            // instance, the monochrome menu gives a 0xC0 game the serious wontRun line, and a 0x80
            // game only noColour.
            QString onMonochrome, onEnhanced, onColourOnly;
        } menus[] = {
            {"monochrome menu 0x00", Menu::Monochrome, "", noColour, wontRun},
            {"colour menu 0x80", Menu::Enhanced, noPalettes, "", ""},
            {"colour-only menu 0xC0", Menu::ColourOnly, noPalettes, "", ""},
            {"menu with a broken header", Menu::Invalid, "", "", ""},
            {"menu without a header", Menu::NoHeader, "", "", ""},
        };
        for (const auto& menu : menus) {
            // Each menu gives three rows, one for each game colour flag; a menu with a broken
            // header or with none draws no note for any game.
            QTest::addRow("%s, game 0x00", menu.name) << menu.menu << Game{} << menu.onMonochrome;
            QTest::addRow("%s, game 0x80", menu.name)
                << menu.menu << Game{.colourFlag = 0x80} << menu.onEnhanced;
            QTest::addRow("%s, game 0xC0", menu.name)
                << menu.menu << Game{.colourFlag = 0xC0} << menu.onColourOnly;
        }

        const QString noSgb = "loses its Super Game Boy features: the menu's header does not "
                              "enable them: a.gb";
        // The note needs both an SGB game and a valid menu without SGB. Behind a menu with a
        // broken header, nothing is said; a plain game behind an SGB menu is fine as well.
        QTest::addRow("SGB game, menu without SGB")
            << Menu::Monochrome << Game{.sgb = true} << noSgb;
        QTest::addRow("SGB game, menu with SGB") << Menu::MonochromeSgb << Game{.sgb = true} << "";
        QTest::addRow("SGB game, menu with a broken header")
            << Menu::Invalid << Game{.colourFlag = 0x80, .sgb = true} << "";
        QTest::addRow("plain game, menu with SGB") << Menu::MonochromeSgb << Game{} << "";
    }
    void consoleModeAgainstTheMenu()
    {
        QFETCH(Menu, menu);
        QFETCH(Game, game);
        QFETCH(QString, note);
        // check is given a single game, which becomes a.gb; an empty note stands for an empty
        // list.
        QCOMPARE(check({game}, menu), note.isEmpty() ? QStringList() : QStringList{note});
    }

    void savesAndClocks_data()
    {
        QTest::addColumn<QList<Game>>("games");
        QTest::addColumn<QStringList>("lines");
        const QString shared = "%1 games keep saves; on a card whose save memory all games "
                               "share, saving in one can overwrite another's: %2";
        // The game that keeps saves in these rows. The shared-save line needs two or more such
        // games, with a count and their names.
        const Game battery{.cartridgeType = 0x1B, .ramSizeCode = 0x02};
        const QString mbc2 = "MBC2: may not run on this card (its mapper works like MBC5); a "
                             "patch to MBC5 helps: a.gb";
        const QString clock = "its clock will not run (the card has no clock): %1";
        QTest::addRow("one battery game keeps its saves to itself")
            << QList<Game>{battery, {}} << QStringList{};
        QTest::addRow("two battery games")
            << QList<Game>{battery, {}, {.cartridgeType = 0x1B, .ramSizeCode = 0x03}}
            << QStringList{shared.arg(2).arg("a.gb, c.gb")};
        QTest::addRow("MBC2's built-in memory counts")
            << QList<Game>{{.cartridgeType = 0x06}, battery}
            << QStringList{shared.arg(2).arg("a.gb, b.gb"), mbc2};
        QTest::addRow("RAM without a battery keeps nothing")
            << QList<Game>{{.cartridgeType = 0x1A, .ramSizeCode = 0x03}, battery} << QStringList{};
        QTest::addRow("an unknown type is not counted")
            << QList<Game>{{.cartridgeType = 0x42, .ramSizeCode = 0x03}, battery} << QStringList{};
        QTest::addRow("a clock alone keeps no saves")
            << QList<Game>{{.cartridgeType = 0x0F}, battery} << QStringList{clock.arg("a.gb")};
        // Both clock games hold RAM and so count towards saves as well: three games keep saves,
        // and a and c also get the clock note.
        QTest::addRow("three, and two clocks")
            << QList<Game>{{.cartridgeType = 0x10, .ramSizeCode = 0x05},
                           battery,
                           {.cartridgeType = 0x10, .ramSizeCode = 0x03}}
            << QStringList{shared.arg(3).arg("a.gb, b.gb, c.gb"), clock.arg("a.gb, c.gb")};
        // The broken game is not counted, which leaves one game with saves, so the only line is
        // its serious one.
        QTest::addRow("a game that will not start is not weighed")
            << QList<Game>{{.cartridgeType = 0x03, .ramSizeCode = 0x02, .broken = true}, battery}
            << QStringList{"a.gb: will not start"};
        // c.gb is last in the list, yet its serious line is first.
        QTest::addRow("serious concerns come first")
            << QList<Game>{battery, battery, {.broken = true}}
            << QStringList{"c.gb: will not start", shared.arg(2).arg("a.gb, b.gb")};
    }
    void savesAndClocks()
    {
        QFETCH(QList<Game>, games);
        QFETCH(QStringList, lines);
        QCOMPARE(check(games), lines);
    }

    // What the card, whose mapper works like MBC5 and which has no clock, makes of each kind of
    // cartridge: one row for each class of the table.
    void cartridgeTypesOnTheCard_data()
    {
        QTest::addColumn<quint8>("type");
        QTest::addColumn<QStringList>("lines");
        // The fragment that romDetails must show on its own "On the card:" line for a.gb.
        QTest::addColumn<QString>("inTheTooltip");
        const QString runs = "runs on this card";
        // The note for a mapper that may not work on the card; in check() output it is followed by
        // ": a.gb", and in the tooltip it stands alone.
        const auto mayNot = [](const char* family) {
            return QStringLiteral("%1: may not run on this card (its mapper works like MBC5); a "
                                  "patch to MBC5 helps")
                .arg(family);
        };
        const QString willNot = "a.gb: will not run on this card: it needs hardware the card "
                                "does not have";
        QTest::addRow("ROM only") << quint8(0x00) << QStringList{} << runs;
        QTest::addRow("MBC5") << quint8(0x19) << QStringList{} << runs;
        QTest::addRow("MBC3") << quint8(0x13) << QStringList{} << runs;
        QTest::addRow("MBC3 with a clock")
            << quint8(0x0F) << QStringList{"its clock will not run (the card has no clock): a.gb"}
            << runs + "; its clock will not run (the card has no clock)";
        QTest::addRow("MBC1") << quint8(0x01) << QStringList{mayNot("MBC1") + ": a.gb"}
                              << mayNot("MBC1");
        QTest::addRow("MBC2") << quint8(0x05) << QStringList{mayNot("MBC2") + ": a.gb"}
                              << mayNot("MBC2");
        QTest::addRow("MMM01") << quint8(0x0B) << QStringList{mayNot("MMM01") + ": a.gb"}
                               << mayNot("MMM01");
        const struct
        {
            const char* name;
            quint8 type;
        } missingHardware[] = {{"MBC6", 0x20},  {"MBC7", 0x22}, {"Pocket Camera", 0xFC},
                               {"TAMA5", 0xFD}, {"HuC3", 0xFE}, {"HuC1", 0xFF}};
        // The tooltip takes its name from cartridgeTypeName, not from the row's name, so these
        // rows also check that table.
        for (const auto& kind : missingHardware)
            QTest::addRow("%s", kind.name)
                << kind.type << QStringList{willNot}
                << QStringLiteral("will not run on this card (%1 needs hardware the card does "
                                  "not have)")
                       .arg(cartridgeTypeName(kind.type));
    }
    void cartridgeTypesOnTheCard()
    {
        QFETCH(quint8, type);
        QFETCH(QStringList, lines);
        QFETCH(QString, inTheTooltip);
        // A plain second game goes with each type, so that only the first game's type draws a
        // line.
        QCOMPARE(check({{.cartridgeType = type}, {}}), lines);
        // Reads back the a.gb that check() just wrote.
        const RomReport report = readRom(dir_.filePath("a.gb"));
        QVERIFY(report.header);
        QVERIFY2(romDetails(report).contains("\nOn the card: " + inTheTooltip + "\n"),
                 qPrintable(romDetails(report)));
        // What will not run stops a pack unless forced; the window asks with Cancel first.
        const PackCheck pack =
            checkPack({dir_.filePath("a.gb"), dir_.filePath("b.gb")}, menuOf(Menu::Monochrome));
        // value(0) gives an empty string for an empty list, so rows with no lines expect no
        // serious concern. Only the missing-hardware line contains "will not run on this card:";
        // the mayNot line reads "may not run on this card (" instead, and stays a note.
        QCOMPARE(pack.hasSerious(), lines.value(0).contains("will not run on this card:"));
    }

    // A game is read once: the CRC32 a PackWriter summed while copying it stands for the file's
    // bytes in the DAT check, unless the file's length has changed since. The DAT lists the
    // game as a bad dump, so whichever CRC32 the check took shows in the verdict.
    void theCopiedCrcSparesASecondRead_data()
    {
        QTest::addColumn<bool>("sameLength");
        QTest::addColumn<bool>("copiedIsTrue");
        QTest::addColumn<QStringList>("lines");
        const QString bad = "b.gb: listed as a bad dump: Game B";
        QTest::addRow("copied CRC32 of the bytes") << true << true << QStringList{bad};
        // Another CRC32 for the same length: it is taken, and the list has no such dump.
        QTest::addRow("copied CRC32 taken as it is") << true << false << QStringList{};
        // Summed from another length: the file is read for it.
        QTest::addRow("copied CRC32 of another length") << false << false << QStringList{bad};
    }
    void theCopiedCrcSparesASecondRead()
    {
        QFETCH(bool, sameLength);
        QFETCH(bool, copiedIsTrue);
        QFETCH(QStringList, lines);
        const QStringList games = {dir_.filePath("a.gb"), dir_.filePath("b.gb")};
        // a.gb is 65536 bytes, a length the lists do not hold, so the writer is asked for no CRC32
        // for it.
        writeFile(games[0], makeRom({.length = 65536, .title = "A"}));
        const QByteArray rom = romOf({}, "B");
        writeFile(games[1], rom);
        writeFile(dir_.filePath("menu.16m"), menuOf(Menu::Monochrome));
        DatSource lists;
        // The one DAT entry matches b.gb's length, CRC32 and SHA-1 exactly, so b.gb is found only
        // when the check takes the right CRC32.
        lists.entries = {{"Game B", rom.size(), crc32Of(rom),
                          QCryptographicHash::hash(rom, QCryptographicHash::Sha1), false}};
        DatCatalogue catalogue;
        catalogue.add(lists);

        PackWriter writer;
        QVERIFY(!writer.write(dir_.filePath("menu.16m"), dir_.filePath("out.gb"), games,
                              std::nullopt,
                              [&](qint64 length) { return catalogue.listsSize(length); }));
        QCOMPARE(writer.crcs().size(), 2);
        QVERIFY(!writer.crcs()[0]); // a size the lists do not know: no CRC32 wanted
        QCOMPARE(writer.crcs()[1]->crc32, crc32Of(rom));
        QVERIFY(!QFile::exists(dir_.filePath("out.gb"))); // not before the commit

        QList<std::optional<CopiedCrc>> copied = writer.crcs();
        if (!copiedIsTrue)
            copied[1]->crc32 ^= 1;
        if (!sameLength)
            copied[1]->length += 1;
        QList<RomReport> reports = readPackGames(games, menuOf(Menu::Monochrome));
        lookUpDumps(reports, catalogue, copied);
        QStringList found;
        for (const PackConcern& concern : judgePack(reports, menuOf(Menu::Monochrome)).concerns) {
            // Each line names only the concern's first game; value(0) gives an empty name for a
            // concern with no games.
            found.append(concernLine(concern, QFileInfo(concern.games.value(0)).fileName()));
        }
        QCOMPARE(found, lines);
    }

    // The window's question: what will not work, then what the games will meet, each cut
    // short so the box stays on the screen; and the same counted in one line.
    void theQuestion()
    {
        // Twelve games that keep saves (g00 to g11), then a colour-only one (g12) behind the
        // monochrome menu, then one that will not start (g13).
        QList<Game> games(12, Game{.cartridgeType = 0x1B, .ramSizeCode = 0x03});
        games.append(Game{.colourFlag = 0xC0});
        games.append(Game{.broken = true});
        QStringList paths;
        for (qsizetype i = 0; i < games.size(); ++i) {
            // Numbers are padded to two digits, so the names sort in the order the games were
            // added.
            paths.append(dir_.filePath(QStringLiteral("g%1.gb").arg(i, 2, 10, QChar(u'0'))));
            writeFile(paths.last(), romOf(games[i]));
        }
        const PackCheck result = checkPack(paths, menuOf(Menu::Monochrome));
        QVERIFY(result.hasSerious());
        // The serious lines come under the first heading, the notes under the second; the list of
        // names stops at ten and counts the rest, so the twelve games give g00 to g09 and "and 2
        // more".
        QCOMPARE(packQuestion(result),
                 "These files will not work as games on the card:\n\n"
                 "g12.gb: will not run behind the monochrome menu (colour only)\n"
                 "g13.gb: will not start\n\n"
                 "What the games will meet on the card:\n\n"
                 "12 games keep saves; on a card whose save memory all games share, saving in "
                 "one can overwrite another's: g00.gb, g01.gb, g02.gb, g03.gb, g04.gb, g05.gb, "
                 "g06.gb, g07.gb, g08.gb, g09.gb and 2 more");
        // The colour-only game and the one that will not start are both counted as "will not run".
        QCOMPARE(notesLine(result.concerns), "On the card: 2 will not run; 12 keep saves");

        // Only g00 and g01, both keeping saves: there is no serious concern, so the question
        // begins with the notes heading.
        const PackCheck notesOnly = checkPack(paths.first(2), menuOf(Menu::Monochrome));
        QVERIFY(!notesOnly.hasSerious());
        QCOMPARE(packQuestion(notesOnly),
                 "What the games will meet on the card:\n\n"
                 "2 games keep saves; on a card whose save memory all games share, saving in "
                 "one can overwrite another's: g00.gb, g01.gb");
        QCOMPARE(notesLine(notesOnly.concerns), "On the card: 2 keep saves");
        // With no concerns, the line is empty rather than a bare "On the card:".
        QCOMPARE(notesLine({}), QString());
    }
};

QTEST_MAIN(TestPackCheck)
#include "tst_packcheck.moc"
