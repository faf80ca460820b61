// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArchiveFixtures.h"
#include "RomFixtures.h"
#include "TestSupport.h"
#include "core/image/PackCheck.h"
#include "core/rom/RomHash.h"
#include "window/selection/GameScan.h"
#include "window/selection/Navigation.h"

#include <QAccessible>
#include <QCryptographicHash>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

QByteArray withBrokenChecksum(QByteArray rom)
{
    // XOR with the nonzero mask 0x5A always changes the byte at 0x14D, the cartridge header's
    // checksum byte, so the stored header checksum no longer matches the header and the scan must
    // report it as wrong.
    rom[0x14D] = char(rom[0x14D] ^ 0x5A);
    return rom;
}

} // namespace

// The game list's header scan, on the bare controls the window would hand it.
class TestGameScan : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> program_;
    // The scan and the navigation both take this platform and these bare controls, so the test
    // drives the same widgets the window would hand over.
    FakePlatform platform_;
    QComboBox drives_;
    FolderList folders_;
    GameList games_;
    QListWidget images_;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<GameScan> scan_;
    // A 32 KiB menu ROM; init writes it as Dorvel.16m, and pack rows use it as the image's
    // template.
    QByteArray template_ = makeRom({.length = 32768, .title = "MENU", .seed = 'M'});

    // Every file a test writes goes under the temporary program folder, so nothing outlives the
    // test.
    QString path(const QString& relative) const { return program_->filePath(relative); }

    // Returns whether the folder was opened, but only after the pack-image walk has shown its
    // games within 20 seconds and the scan has finished; a timeout returns false, so a caller's
    // QVERIFY fails instead of checking a half-scanned list.
    bool open(const QString& folder)
    {
        const bool moved = navigation_->openFolder(path(folder));
        // The walk for pack images lists their games anew, and the scan starts over.
        if (!QTest::qWaitFor([&] { return navigation_->imageGamesShown(); }, 20000))
            return false;
        // Waiting on the future alone is not enough: the results still sit in the event queue
        // until the next line runs them.
        scan_->scan().waitForFinished();
        QCoreApplication::processEvents(); // the findings arrive as queued batches
        return moved;
    }

    // The tooltip as the user reads it: QToolTip draws what looks like markup as markup.
    static QString shownToolTip(const QListWidgetItem& item)
    {
        // Checking the rendered text catches markup in a title that the tooltip failed to escape;
        // plain text passes through unchanged.
        const QString tip = item.toolTip();
        if (!Qt::mightBeRichText(tip))
            return tip;
        QTextDocument drawn;
        drawn.setHtml(tip);
        return drawn.toPlainText();
    }

    QListWidgetItem* entry(const QString& name)
    {
        // Returns null both when nothing matches and when two rows share the name, so a duplicate
        // listing fails the test's QVERIFY on the item.
        const QList<QListWidgetItem*> found = games_.findItems(name, Qt::MatchExactly);
        return found.size() == 1 ? found[0] : nullptr;
    }

private slots:
    void init()
    {
        // Each test function gets a fresh folder holding the template and an empty games folder,
        // so no findings carry over from an earlier test.
        program_ = std::make_unique<QTemporaryDir>();
        writeFile(path("Dorvel.16m"), template_);
        QDir(program_->path()).mkpath("games");
        const CurrentFolder keep(program_->path());
        navigation_ = std::make_unique<Navigation>(
            Navigation::Controls{&drives_, &folders_, &games_, &images_}, platform_);
        // The lambda gives the scan the program folder, which is where dumpsAreLookedUp puts its
        // DAT.
        scan_ = std::make_unique<GameScan>(GameScan::Controls{&games_, &folders_}, platform_,
                                           [this] { return program_->path(); });
    }
    void cleanup()
    {
        // Destroys in the reverse order of init, so the scan and the navigation are gone before
        // the folder their work points into is removed.
        scan_.reset();
        navigation_.reset();
        program_.reset();
    }

    void eachEntryTellsWhatItHolds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<bool>("warned");
        // An empty description is not expected for any row: a good entry reads "good", and a
        // warned one reads "Warning: " plus its verdict.
        QTest::addColumn<QString>("description"); // what a screen reader reads of the entry

        QTest::addRow("a good ROM")
            << "Tetra.gb"
            << makeRom(
                   {.length = 65536, .title = "TETRA", .colourFlag = 0x80, .cartridgeType = 0x01})
            << QStringList{"Title: TETRA",          "Colour mode:",        "MBC1",
                           "Size: 64 KiB declared", "Header checksum: ok", "Verdict:"}
            << false << "good";
        // 40000 patterned bytes with no Game Boy header are listed but warned of.
        QTest::addRow("an Advance ROM")
            << "Advance.gba" << patterned(40000, 'v') << QStringList{"Verdict: not a Game Boy ROM"}
            << true << "Warning: not a Game Boy ROM";
        QTest::addRow("a broken header checksum")
            << "Broken.gb" << withBrokenChecksum(makeRom({.title = "BROKEN"}))
            << QStringList{"Title: BROKEN", "Header checksum: wrong", "Verdict: will not start"}
            << true << "Warning: will not start";
        // The tooltip must show the title as literal text: if it were taken as markup, the
        // rendered tooltip would lose the tags and the row would fail.
        QTest::addRow("a title that looks like markup")
            << "Markup.gb" << makeRom({.title = "<b>BIG</b> <i>"})
            << QStringList{"Title: <b>BIG</b> <i>", "Verdict: good"} << false << "good";
        // The template followed by one ROM is read as a pack image; it gets a warning, and its
        // single game is listed as its own row.
        QTest::addRow("an earlier pack image")
            << "GB-IMG.GB" << template_ + makeRom({.seed = 'g'})
            << QStringList{"Verdict: pack image",
                           "A pack image: its one game is listed beneath it."}
            << true << "Warning: pack image";
    }
    void eachEntryTellsWhatItHolds()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, told);
        QFETCH(bool, warned);
        QFETCH(QString, description);
        writeFile(path("games/" + name), content);
        // A plain good neighbour checks that one entry's warning icon does not spread to other
        // rows.
        writeFile(path("games/Other.gb"), makeRom({.title = "OTHER"}));
        QVERIFY(open("games"));

        QListWidgetItem* item = entry(name);
        QVERIFY(item);
        QCOMPARE(item->text(), name);
        for (const QString& words : told)
            QVERIFY2(shownToolTip(*item).contains(words), qPrintable(shownToolTip(*item)));
        // The warning sign is the only icon an entry gets, so its presence must match the row's
        // warned column exactly.
        QCOMPARE(!item->icon().isNull(), warned);
        QVERIFY(entry("Other.gb")->icon().isNull());
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&games_);
        // The child index is the item's row, so the accessible cell read is the one for this
        // entry.
        QAccessibleInterface* read = list->child(games_.row(item));
        QVERIFY(read);
        const QString readName = read->text(QAccessible::Name);
        const QString readDescription = read->text(QAccessible::Description);
        // Its cells would go stale with the next row's listing: without a screen reader
        // nobody tells them of the change.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(list));
        QCOMPARE(readName, name);
        QCOMPARE(readDescription, description);
    }

    // With a DAT in the program folder, a bad dump is warned of and a good one named: by the
    // scan in a small folder; in a large one, once selected or once its tooltip is asked for.
    void dumpsAreLookedUp_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addRow("small folder, by the scan") << "scan";
        QTest::addRow("large folder, when selected") << "select";
        QTest::addRow("large folder, when its tooltip is asked for") << "tooltip";
    }
    void dumpsAreLookedUp()
    {
        QFETCH(QString, how);
        const QByteArray good = makeRom({.title = "GOOD DUMP", .seed = 'g'});
        const QByteArray bad = makeRom({.title = "BAD DUMP", .seed = 'b'});
        // Builds a minimal DAT with one game per ROM: size in bytes, CRC-32 as eight zero-padded
        // lowercase hex digits, and SHA-1 as hex, so the scan's hashes of Good.gb and Bad.gb match
        // their entries.
        QString dat = "<datafile>";
        for (const auto& [rom, name, status] :
             {std::tuple{good, "Good Game", "verified"}, {bad, "Bad Game", "baddump"}}) {
            dat +=
                QStringLiteral("<game name=\"%1\"><rom name=\"x\" size=\"%2\" crc=\"%3\" "
                               "sha1=\"%4\" status=\"%5\"/></game>")
                    .arg(name)
                    .arg(rom.size())
                    .arg(crc32Of(rom), 8, 16, QChar(u'0'))
                    .arg(QCryptographicHash::hash(rom, QCryptographicHash::Sha1).toHex(), status);
        }
        writeFile(path("Dumps.dat"), (dat + "</datafile>").toUtf8());
        writeFile(path("games/Good.gb"), good);
        writeFile(path("games/Bad.gb"), bad);
        // Only the two large-folder rows add Huge.gb: its size of WholeFolderBytes tips the folder
        // past the whole-folder lookup, so dumps are looked up one at a time.
        if (how != u"scan") {
            // Sparse: past the size that is looked up whole, and never read.
            QFile huge(path("games/Huge.gb"));
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(WholeFolderBytes));
        }
        QVERIFY(open("games"));

        if (how != u"scan") {
            // Before any selection or tooltip request, the large folder has no dump line and no
            // warning for Bad.gb, proving the scan itself skipped the lookup.
            QVERIFY(!entry("Bad.gb")->toolTip().contains("Dump:"));
            QVERIFY(entry("Bad.gb")->icon().isNull());
            for (const QString& name : {QStringLiteral("Bad.gb"), QStringLiteral("Good.gb")}) {
                if (how == u"select") {
                    games_.selectNames({name});
                } else {
                    // A tooltip help event at the centre of the item's rectangle, sent to the
                    // viewport, is what hovering would send.
                    QHelpEvent help(QEvent::ToolTip, games_.visualItemRect(entry(name)).center(),
                                    QPoint());
                    QCoreApplication::sendEvent(games_.viewport(), &help);
                }
                scan_->lookUps().waitForFinished();
                QCoreApplication::processEvents();
                // The first wait may end before a lookup queued by the processed events has
                // started, so this waits until none is running.
                QTRY_VERIFY(!scan_->lookUps().isRunning());
            }
            // Huge.gb was never selected or hovered, so it must still lack a dump line.
            QVERIFY(!entry("Huge.gb")->toolTip().contains("Dump:"));
        }
        // These checks hold for all three rows: a bad dump is warned with the DAT's game name, and
        // a verified one is named without a warning.
        QVERIFY2(shownToolTip(*entry("Bad.gb")).contains("Dump: listed as a bad dump: Bad Game"),
                 qPrintable(shownToolTip(*entry("Bad.gb"))));
        QVERIFY(!entry("Bad.gb")->icon().isNull());
        QCOMPARE(entry("Bad.gb")->data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("Warning: listed as a bad dump: Bad Game"));
        QVERIFY(shownToolTip(*entry("Good.gb")).contains("Dump: verified: Good Game"));
        QVERIFY(entry("Good.gb")->icon().isNull());
    }

    // An archive whose game cannot be read whole is judged alike by the list, by inspect and
    // by the pack: not listed, as an archive of no game is not, or listed with the warning
    // sign, as a plain file that cannot be read is; with the reason inspect gives either way;
    // and refused by the pack's check, never first by its write.
    void hostileArchivesAreJudgedAlike_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("reason");

        const QByteArray rom = makeRom({.length = 65536, .title = "HOSTILE"});
        // A deflated archive of one good ROM; several rows damage copies of it.
        const QByteArray zipped = makeArchive("zip", {{"Game.gb", rom}}, "zip:compression=deflate");
        // An archive entry that is a symbolic link named like a game counts as no game, so the
        // archive is not listed at all.
        QTest::addRow("a link named as a game, zip")
            << "Link.zip" << makeArchive("zip", {{"Game.gb", "/etc/passwd", true}}) << false
            << "Holds no game";
        QTest::addRow("a link named as a game, 7z")
            << "Link.7z" << makeArchive("7zip", {{"Game.gb", "/etc/passwd", true}}) << false
            << "Holds no game";
        QTest::addRow("damaged data")
            << "Damaged.zip" << withDataDamaged(zipped) << true << "Is a damaged archive";
        // Past the signature header, within the packed stream: its header's CRC holds.
        QByteArray sevenZip = makeArchive("7zip", {{"Game.gb", rom}});
        sevenZip[100] = char(sevenZip[100] ^ 0x55);
        QTest::addRow("damaged data, 7z") << "Damaged.7z" << sevenZip << true << "damaged";
        QTest::addRow("an unknown compression method")
            << "Method.zip" << withMethod(zipped, 77) << true
            << "Unsupported ZIP compression method";
        // The member is the ROM plus 1 MiB of zeros, and claimZipSize then declares only the ROM's
        // length, so reading must stop at the declared size and refuse.
        QByteArray bomb = makeArchive("zip", {{"Game.gb", rom + QByteArray(1 << 20, '\0')}},
                                      "zip:compression=deflate");
        claimZipSize(bomb, quint32(rom.size()));
        QTest::addRow("a bomb past its declared size")
            << "Bomb.zip" << bomb << true << "Holds a longer game than its directory says";
        // The explicit length of 7 keeps the embedded NUL byte, which a plain C string would cut
        // off.
        QTest::addRow("a NUL in a name")
            << "Nul.zip" << withMemberName(zipped, "Game.gb", QByteArray("Ga\0e.gb", 7), false)
            << false << "an entry's name holds a NUL byte";
        QTest::addRow("a name marked as UTF-8 that is not")
            << "Latin.zip" << withMemberName(zipped, "Game.gb", "G\xE4me.gb", true) << false
            << "an entry's name is marked as UTF-8 and is not";
    }
    void hostileArchivesAreJudgedAlike()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, archive);
        QFETCH(bool, listed);
        QFETCH(QString, reason);
        const QString game = path("games/" + name);
        const QString good = path("games/Good.gb");
        writeFile(game, archive);
        writeFile(good, makeRom({.title = "GOOD"}));
        QVERIFY(open("games"));

        // Runs the command-line program from the program folder with XDG_DATA_DIRS pointed at a
        // folder that does not exist, so no system DAT is used; it returns the exit code and
        // stdout followed by stderr.
        const auto cli = [this](const QStringList& arguments) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("XDG_DATA_DIRS", path("no-data")); // no DAT of the system's
            process.setProcessEnvironment(environment);
            process.setWorkingDirectory(program_->path());
            process.start(QString::fromUtf8(DORVEL_CLI), arguments);
            process.waitForFinished();
            return std::pair{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput() +
                                                                   process.readAllStandardError())};
        };
        const auto [inspected, inspectOut] = cli({"inspect", "--json", game});
        QCOMPARE(inspected, 1);
        // inspect --json prints an array with one object per file; only the first, for the single
        // path given, is read.
        const QJsonObject told = QJsonDocument::fromJson(inspectOut.toUtf8()).array()[0].toObject();
        QCOMPARE(told["verdict"].toString(), QString("cannot be read"));
        QVERIFY(told["serious"].toBool());
        const QString why = told["error"].toString();
        QVERIFY2(why.contains(reason), qPrintable(why));

        QListWidgetItem* item = entry(name);
        // Each row's listed column decides whether an entry exists at all; when it exists it
        // carries the same reason inspect gave.
        QCOMPARE(item != nullptr, listed);
        if (item) {
            QVERIFY(!item->icon().isNull());
            QCOMPARE(item->data(Qt::AccessibleDescriptionRole).toString(),
                     QString("Warning: cannot be read"));
            QVERIFY2(shownToolTip(*item).contains("Cannot be read: " + why),
                     qPrintable(shownToolTip(*item)));
        }

        // The in-process pack check must name only the hostile archive in its first concern, with
        // inspect's reason in parentheses.
        const PackCheck check = checkPack({good, game}, readFile(path("Dorvel.16m")));
        QVERIFY(!check.concerns.isEmpty());
        QCOMPARE(check.concerns.first().games, QStringList{game});
        QCOMPARE(check.concerns.first().text, "cannot be read (" + why + ")");
        const auto [packed, packOut] =
            cli({"pack", "--template", path("Dorvel.16m"), "-o", path("Out.gb"), good, game});
        QCOMPARE(packed, 1);
        // No "cannot copy" in the output means the check refused the game before writing began,
        // and no Out.gb may be left behind.
        QVERIFY2(packOut.contains(game) && packOut.contains(why) &&
                     !packOut.contains("cannot copy"),
                 qPrintable(packOut));
        QVERIFY(!QFileInfo::exists(path("Out.gb")));
    }

    // Two folders with the same names: only what the second holds may show.
    void aFolderChangeDropsTheScanLeft()
    {
        QDir(program_->path()).mkpath("bad");
        QDir(program_->path()).mkpath("good");
        // 3000 same-named files per folder keep the first scan busy across the folder change; the
        // bad ones are patterned bytes that would warn, the good ones ROMs titled GOOD.
        for (int i = 0; i < 3000; ++i) {
            const QString name = QStringLiteral("game%1.gb").arg(i, 4, 10, QChar(u'0'));
            writeFile(path("bad/" + name), patterned(400, 'b'));
            writeFile(path("good/" + name), makeRom({.length = 400, .title = "GOOD"}));
        }
        // Opens bad without waiting and starts its scan, then switches to good while that scan may
        // still be running.
        QVERIFY(navigation_->openFolder(path("bad")));
        QFuture<QList<GameScan::Finding>> left = scan_->scan();
        QVERIFY(open("good"));
        // Whatever the scan left had found is on its way by now, and lands here if it may.
        left.waitForFinished();
        QCoreApplication::processEvents();
        // Every row must show only good's findings: a bad title or a warning icon from the scan
        // left behind would fail here.
        for (int row = 0; row < games_.count(); ++row) {
            const QListWidgetItem* item = games_.item(row);
            QVERIFY2(shownToolTip(*item).contains("Title: GOOD"), qPrintable(item->text()));
            QVERIFY2(item->icon().isNull(), qPrintable(item->text()));
        }
    }
};

// Creates the application object the widgets need and runs every private slot as a test, with init
// and cleanup around each.
QTEST_MAIN(TestGameScan)
#include "tst_gamescan.moc"
