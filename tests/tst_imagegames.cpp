// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArchiveFixtures.h"
#include "PackFixture.h"
#include "RomFixtures.h"
#include "core/rom/GameInput.h"
#include "core/rom/ImageGames.h"
#include "core/rom/RomFile.h"

#include <QFile>

namespace {

// Three games whose places differ between the layouts: back to back, the first 64 KiB game
// stands where the card cannot start it; placed, the 32 KiB one comes first.
QList<QByteArray> sourceGames()
{
    return {makeRom({.length = 65536, .title = "FIRST", .seed = 'a'}),
            makeRom({.length = 32768, .title = "SECOND", .seed = 'b'}),
            makeRom({.length = 65536, .title = "THIRD", .seed = 'c'})};
}

QByteArray readGame(const QString& path)
{
    GameInput game;
    if (!game.open(path))
        return "cannot open: " + game.fault().reason.toUtf8();
    QByteArray bytes;
    if (!game.readThrough(4096, [&](QByteArrayView chunk) {
            bytes.append(chunk);
            return true;
        }))
        return "cannot read: " + game.fault().reason.toUtf8();
    return bytes;
}

} // namespace

class TestImageGames : public QObject
{
    Q_OBJECT

private slots:
    // An image made from games taken out of an image is, byte for byte, the image made from
    // the ROM files those games came from. "#N" is the N-th game of the source image, "new" a
    // game that was never in it.
    void packsGamesOfAnImage_data()
    {
        QTest::addColumn<Layout>("sourceLayout");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<bool>("overItself");
        QTest::addColumn<Layout>("layout");

        QTest::addRow("listed image, all of it again")
            << Layout::Listed << QStringList{"#1", "#2", "#3"} << false << Layout::Listed;
        QTest::addRow("listed image, a game taken out")
            << Layout::Listed << QStringList{"#1", "#3"} << false << Layout::Listed;
        QTest::addRow("placed image, a game taken out")
            << Layout::Card << QStringList{"#1", "#3"} << false << Layout::Card;
        QTest::addRow("placed image, a game added")
            << Layout::Card << QStringList{"#1", "#2", "#3", "new"} << false << Layout::Card;
        QTest::addRow("listed image, games reordered")
            << Layout::Listed << QStringList{"#3", "#1", "#2"} << false << Layout::Listed;
        QTest::addRow("placed image, placed again in the listed layout")
            << Layout::Card << QStringList{"#2", "#3", "#1"} << false << Layout::Listed;
        QTest::addRow("listed image written over itself, one out and one in")
            << Layout::Listed << QStringList{"#1", "new", "#3"} << true << Layout::Card;
        QTest::addRow("placed image written over itself, reordered")
            << Layout::Card << QStringList{"#3", "#2"} << true << Layout::Listed;
    }
    void packsGamesOfAnImage()
    {
        QFETCH(Layout, sourceLayout);
        QFETCH(QStringList, inputs);
        QFETCH(bool, overItself);
        QFETCH(Layout, layout);

        QList<QByteArray> games = sourceGames();
        games.append(makeRom({.length = 32768, .title = "ADDED", .seed = 'n'}));
        PackFixture fixture(makeRom({.length = 32768, .title = "MENU", .seed = 'M'}), games);
        const QString source = fixture.dir.filePath("SOURCE.GB");
        PackWriter writer;
        std::optional<FileFault> fault =
            writer.write(fixture.templatePath, source, fixture.gamePaths.first(3), std::nullopt, {},
                         sourceLayout);
        QVERIFY2(!fault && !writer.commit(), qPrintable(faultText(fault)));
        // The N-th game of the image is the N-th the card's menu lists.
        const QList<int> menuOrder = writer.placement().menuOrder(writer.spans());
        QCOMPARE(menuOrder.size(), 3);

        QStringList fromImage;
        QStringList fromFiles;
        for (const QString& input : inputs) {
            const bool added = input == "new";
            const int number = added ? 0 : input.sliced(1).toInt();
            fromImage.append(added ? fixture.gamePaths[3] : imageGamePath(source, number));
            fromFiles.append(fixture.gamePaths[added ? 3 : menuOrder[number - 1]]);
        }
        // Each game read out of the image is its ROM file.
        for (qsizetype i = 0; i < inputs.size(); ++i)
            QCOMPARE(readGame(fromImage[i]), readFile(fromFiles[i]));

        const QString target = overItself ? source : fixture.target;
        fault = writePackImage(fixture.templatePath, target, fromImage, std::nullopt, layout);
        QVERIFY2(!fault, qPrintable(faultText(fault)));
        const QString expected = fixture.dir.filePath("EXPECTED.GB");
        fault = writePackImage(fixture.templatePath, expected, fromFiles, std::nullopt, layout);
        QVERIFY2(!fault, qPrintable(faultText(fault)));
        QCOMPARE(readFile(target).size(), readFile(expected).size());
        QVERIFY(readFile(target) == readFile(expected));
    }

    // The header scan, the figures and the DAT check read a game inside an image as the game.
    void judgedAsTheGame()
    {
        PackFixture fixture(makeRom({.length = 32768, .title = "MENU", .seed = 'M'}),
                            sourceGames());
        QVERIFY(!fixture.write());
        const QString second = imageGamePath(fixture.target, 2);
        QCOMPARE(gameLength(second), std::optional<qint64>(32768));
        const RomReport header = readRom(second, readFile(fixture.templatePath).first(32768));
        QCOMPARE(header.verdict, RomVerdict::Good);
        QCOMPARE(header.header->title, QStringLiteral("SECOND"));
        const RomReport whole = readRom(second, {}, RomRead::WholeFile);
        const RomReport original = readRom(fixture.gamePaths[1], {}, RomRead::WholeFile);
        QVERIFY(whole.hashes && original.hashes);
        QCOMPARE(whole.hashes->sha1, original.hashes->sha1);
        QVERIFY(whole.globalChecksum && whole.globalChecksum->ok());
    }

    // What cannot be read as a game inside an image says why, and a file under the name wins.
    void namesThatAreNoGameOfAnImage()
    {
        PackFixture fixture(makeRom({.length = 32768, .title = "MENU", .seed = 'M'}),
                            sourceGames());
        QVERIFY(!fixture.write());
        GameInput game;
        QVERIFY(!game.open(imageGamePath(fixture.target, 4)));
        QCOMPARE(game.fault().reason, QStringLiteral("Holds 3 games: there is no game 4"));
        QVERIFY(!game.open(imageGamePath(fixture.target, 0)));
        QCOMPARE(game.fault().reason, QStringLiteral("Holds 3 games: there is no game 0"));

        // An image inside an archive is not opened.
        const QString zipped = fixture.dir.filePath("IMAGE.zip");
        writeFile(zipped, makeArchive("zip", {{"IMAGE.GB", readFile(fixture.target)}}));
        QVERIFY(!game.open(zipped + "#1"));
        QCOMPARE(game.fault().reason,
                 QStringLiteral("Is an archive; a pack image inside one is not opened"));

        // A file of that very name is that file.
        const QString named = fixture.target + "#1";
        writeFile(named, makeRom({.length = 32768, .title = "OWN FILE", .seed = 'o'}));
        QVERIFY(!imageGameName(named));
        QCOMPARE(readGame(named), readFile(named));
        QCOMPARE(imageGameName(fixture.target + "#2")->number, 2);
        QVERIFY(!imageGameName(fixture.target + "#x1"));
        QVERIFY(!imageGameName(fixture.target + "#"));
    }

    // An image that changed since its games were listed is refused, never read at the old
    // offsets; a listing walks it anew.
    void changedImageIsReadAnewOrRefused()
    {
        PackFixture fixture(makeRom({.length = 32768, .title = "MENU", .seed = 'M'}),
                            sourceGames());
        QVERIFY(!fixture.write());
        QVERIFY(walkForListing({fixture.target}));
        QCOMPARE(rememberedGames(fixture.target).size(), 3);
        QVERIFY(!walkForListing({fixture.target})); // unchanged: nothing to show anew

        // The first game taken out: what was the second is now the first.
        QVERIFY(!writePackImage(fixture.templatePath, fixture.target, fixture.gamePaths.sliced(1),
                                std::nullopt, Layout::Listed));
        QCOMPARE(readGame(imageGamePath(fixture.target, 1)),
                 QByteArray("cannot read: Was changed since its games were listed"));
        QVERIFY(walkForListing({fixture.target}));
        QCOMPARE(rememberedGames(fixture.target).size(), 2);
        QCOMPARE(readGame(imageGamePath(fixture.target, 1)), readFile(fixture.gamePaths[1]));
    }

    // A damaged image shows the games before the damage, and the walk names where it stopped.
    void damagedImageListsWhatItCan()
    {
        PackFixture fixture(makeRom({.length = 32768, .title = "MENU", .seed = 'M'}),
                            sourceGames());
        QVERIFY(!fixture.write());
        QByteArray image = readFile(fixture.target);
        image.chop(1000); // the last game runs past the end
        writeFile(fixture.target, image);
        QVERIFY(walkForListing({fixture.target}));
        const std::shared_ptr<const WalkedImage> walked = rememberedWalk(fixture.target);
        QVERIFY(walked);
        QCOMPARE(walked->contents.games.size(), 2);
        QCOMPARE(walked->contents.stop, WalkStop::CutShort);
        QCOMPARE(readGame(imageGamePath(fixture.target, 2)), readFile(fixture.gamePaths[1]));
        QVERIFY(!GameInput().open(imageGamePath(fixture.target, 3)));
    }
};

QTEST_MAIN(TestImageGames)
#include "tst_imagegames.moc"
