// SPDX-License-Identifier: GPL-3.0-or-later
#include "PackFixture.h"
#include "RomFixtures.h"
#include "core/image/PackImage.h"
#include "core/rom/ImageContents.h"

#include <QRandomGenerator>

namespace {

constexpr qint64 Step = 32768;

// Where the card's mapper can start a game, worked out here from the rule alone: the ROM size
// its header declares, else its length rounded up to a power of two, and at least one step.
qint64 alignmentOf(const QByteArray& game)
{
    qint64 wanted = 1;
    if (game.size() >= 0x150 && game.mid(0x104, NintendoLogo.size()) == NintendoLogo &&
        quint8(game[0x148]) <= 8)
        wanted = Step << quint8(game[0x148]);
    else
        while (wanted < game.size())
            wanted <<= 1;
    return std::max(wanted, Step);
}

bool listedStartsEach(const QList<QByteArray>& games)
{
    qint64 at = Step;
    for (const QByteArray& game : games) {
        if (!game.isEmpty() && at % alignmentOf(game) != 0)
            return false;
        at += game.size();
    }
    return true;
}

// Judges an image made of `games` by the rule, without asking the code where it put them:
// an empty string when it holds, else what is wrong.
QString judgeImage(const QByteArray& image, const QByteArray& templateBytes,
                   const QList<QByteArray>& games)
{
    QByteArray menu = templateBytes.left(Step);
    menu.append(QByteArray(Step - menu.size(), '\0'));
    if (image.left(Step) != menu)
        return "the menu area is not the template's";

    // Each game, whole, at a step: found by its bytes.
    QList<std::pair<qint64, qint64>> taken; // start, end
    qint64 end = Step;
    for (const QByteArray& game : games) {
        if (game.isEmpty())
            continue;
        std::optional<qint64> found;
        for (qint64 at = Step; at + game.size() <= image.size() && !found; at += Step) {
            const bool free = std::none_of(taken.begin(), taken.end(),
                                           [at](const auto& span) { return span.first == at; });
            if (free && QByteArrayView(image).sliced(at, game.size()) == game)
                found = at;
        }
        if (!found)
            return QStringLiteral("a game of %1 bytes is not whole at any step").arg(game.size());
        if (*found % alignmentOf(game) != 0)
            return QStringLiteral("the game at %1 is not at a multiple of %2")
                .arg(*found)
                .arg(alignmentOf(game));
        for (const auto& [start, stop] : taken) {
            if (*found < stop && start < *found + game.size())
                return QStringLiteral("the game at %1 overlaps the one at %2")
                    .arg(*found)
                    .arg(start);
        }
        taken.append({*found, *found + game.size()});
        end = std::max(end, *found + game.size());
    }
    if (image.size() != std::max<qint64>(templateBytes.size(), end))
        return QStringLiteral("the image is %1 bytes, not as long as the template or its games")
            .arg(image.size());

    // Between the games: the template's bytes as far as it reaches, erased flash beyond, and
    // at no step a header the menu would list.
    for (qint64 at = Step; at < end; ++at) {
        const bool inGame = std::any_of(taken.begin(), taken.end(), [at](const auto& span) {
            return span.first <= at && at < span.second;
        });
        if (inGame)
            continue;
        const qint64 step = at / Step * Step;
        const bool headerRegion = at - step >= 0x100 && at - step < 0x150;
        const char expected = at < templateBytes.size() ? templateBytes[at] : '\xFF';
        if (image[at] != expected && !(headerRegion && image[at] == '\xFF'))
            return QStringLiteral("the gap byte at %1 is neither the template's nor erased flash")
                .arg(at);
        if (at == step + 0x104 && image.mid(at, NintendoLogo.size()) == NintendoLogo)
            return QStringLiteral("the gap at %1 holds a header the menu would list").arg(step);
    }
    if (listedStartsEach(games) && image != listedImage(templateBytes, games))
        return "the games start where they are listed, but the image is not the classic one";
    return {};
}

QByteArray rom(qint64 length, char seed, int sizeCode = -1)
{
    return makeRom({.length = length, .romSizeCode = sizeCode, .seed = seed});
}

} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    // Each image is judged by the rule, and its length says it took the least room.
    void startsEveryGame_data()
    {
        QTest::addColumn<QByteArray>("templateBytes");
        QTest::addColumn<QList<QByteArray>>("games");
        QTest::addColumn<qint64>("imageLength");
        const QByteArray menu = patterned(Step, 'T');

        QTest::addRow("64 KiB, then 32 KiB: the larger at 64 KiB")
            << menu << QList<QByteArray>{rom(65536, 'a'), rom(Step, 'b')} << qint64(0x20000);
        QTest::addRow("ascending sizes already start in the list's order")
            << menu << QList<QByteArray>{rom(Step, 'a'), rom(65536, 'b'), rom(131072, 'c')}
            << qint64(0x40000);
        // The larger 64 KiB game stands at 0x30000 in the list's order, not at 0x10000.
        QTest::addRow("the list's order kept where it starts each game")
            << menu
            << QList<QByteArray>{rom(Step, 'a'), rom(65536, 'b'), rom(Step, 'c'), rom(Step, 'd'),
                                 rom(65536, 'e')}
            << qint64(0x40000);
        QTest::addRow("descending sizes")
            << menu << QList<QByteArray>{rom(131072, 'a'), rom(65536, 'b'), rom(Step, 'c')}
            << qint64(0x40000);
        QTest::addRow("a full 16 Mbit card in any order")
            << menu << QList<QByteArray>{rom(65536, 'a'),  rom(1 << 20, 'b'), rom(Step, 'c'),
                                         rom(262144, 'd'), rom(524288, 'e'),  rom(131072, 'f')}
            << qint64(2 << 20);
        QTest::addRow("a full 4 Mbit card") << menu
                                            << QList<QByteArray>{rom(262144, 'a'), rom(Step, 'b'),
                                                                 rom(131072, 'c'), rom(65536, 'd')}
                                            << qint64(524288);
        // Trimmed to 200 KiB, it still declares 256 KiB and starts at a multiple of it.
        QTest::addRow("a trimmed game")
            << menu << QList<QByteArray>{rom(204800, 'a', 3), rom(Step, 'b')}
            << qint64(0x40000 + 204800);
        // Longer than it declares: its declaration sets where it starts, not its length.
        QTest::addRow("a game longer than it declares")
            << menu << QList<QByteArray>{rom(40000, 'a', 0), rom(Step, 'b')} << qint64(0x20000);
        // Each needs a step of its own, however short.
        QTest::addRow("a short file with no header")
            << menu << QList<QByteArray>{patterned(1000, 'a'), rom(Step, 'b')} << qint64(0x18000);
        QTest::addRow("files with no header, by their lengths")
            << menu << QList<QByteArray>{patterned(40000, 'a'), patterned(60000, 'b')}
            << qint64(0x20000 + 60000);
        QTest::addRow("an empty game takes no room")
            << menu << QList<QByteArray>{rom(65536, 'a'), QByteArray(), rom(Step, 'b')}
            << qint64(0x20000);
        // The template's own bytes stay in the gap, but for a header at a step, which the menu
        // would list as a game: it reads as erased flash.
        QByteArray longTemplate = patterned(2 << 20, 'T');
        longTemplate.replace(0x10000, Step, rom(Step, 'x'));
        QTest::addRow("a template longer than the games, with a header in a gap")
            << longTemplate << QList<QByteArray>{rom(131072, 'a'), rom(Step, 'b')}
            << qint64(2 << 20);
        QTest::addRow("a template shorter than the menu area")
            << patterned(1000, 'T') << QList<QByteArray>{rom(65536, 'a'), rom(Step, 'b')}
            << qint64(0x20000);
    }
    void startsEveryGame()
    {
        QFETCH(QByteArray, templateBytes);
        QFETCH(QList<QByteArray>, games);
        QFETCH(qint64, imageLength);
        PackFixture fixture(templateBytes, games);
        const std::optional<FileFault> fault = fixture.write(Layout::Card);
        QVERIFY2(!fault, qPrintable(faultText(fault)));
        const QByteArray image = readFile(fixture.target);
        QCOMPARE(judgeImage(image, templateBytes, games), QString());
        QCOMPARE(qint64(image.size()), imageLength);
        QCOMPARE(readFile(fixture.templatePath), templateBytes);
    }

    void randomSelectionsStartEveryGame()
    {
        QRandomGenerator random(20261214);
        for (int round = 0; round < 60; ++round) {
            QList<QByteArray> games;
            const int count = 2 + random.bounded(6);
            for (int k = 0; k < count; ++k) {
                const int code = random.bounded(5);
                const qint64 declared = Step << code;
                switch (random.bounded(4)) {
                case 0: // trimmed
                    games.append(rom(declared - random.bounded(int(declared / 2)) / 16 * 16,
                                     char('a' + k), code));
                    break;
                case 1: // no header
                    games.append(patterned(1 + random.bounded(200000), char('a' + k)));
                    break;
                default:
                    games.append(rom(declared, char('a' + k)));
                }
            }
            const QByteArray templateBytes =
                patterned(random.bounded(2) ? Step : 1 << 20, char('A' + round % 20));
            PackFixture fixture(templateBytes, games);
            const std::optional<FileFault> fault = fixture.write(Layout::Card);
            QVERIFY2(!fault, qPrintable(faultText(fault)));
            const QString verdict = judgeImage(readFile(fixture.target), templateBytes, games);
            QVERIFY2(verdict.isEmpty(),
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(verdict)));
        }
    }

    // 32 + 256 + 200 KiB fit the 4 Mbit card by their lengths, but the trimmed game declares
    // 256 KiB and starts only at 512 KiB.
    void placesThatDoNotFitAreRefused()
    {
        PackFixture fixture(patterned(Step, 'T'), {rom(262144, 'a'), rom(204800, 'b', 3)});
        const QByteArray earlier = patterned(5000, 'E');
        writeFile(fixture.target, earlier);
        const CardCheck check{Card::Mbit4, {262144, 204800}};
        const std::optional<FileFault> fault =
            writePackImage(fixture.templatePath, fixture.target, fixture.gamePaths, check);
        QVERIFY(fault);
        QCOMPARE(fault->informativeText(),
                 fixture.blame("game1.gb", "Makes the image too big for the 4 Mbit card"));
        QCOMPARE(readFile(fixture.target), earlier);
        QCOMPARE(fixture.strays(), QStringList());

        const QList<GameSpan> spans = {{262144, 262144}, {204800, 262144}};
        QCOMPARE(placeGames(spans).end, 0x80000 + 204800);
        QCOMPARE(gameToLeaveOut(spans, capacityBytes(Card::Mbit4)), std::optional<int>(0));
        // Two games of 1 MiB never share the 16 Mbit card: there is one place for them.
        const QList<GameSpan> two = {{1 << 20, 1 << 20}, {1 << 20, 1 << 20}};
        QCOMPARE(placeGames(two).end, 3 << 20);
        QCOMPARE(gameToLeaveOut(two, capacityBytes(Card::Mbit16)), std::optional<int>(0));
    }

    // The walk finds the games as the card's menu does: one after another and behind gaps,
    // and tells which the card cannot start where they stand.
    void imagesAreReadAsTheMenuReadsThem_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QList<qint64>>("offsets");
        QTest::addColumn<QList<bool>>("starts");
        QTest::addRow("the classic layout")
            << Layout::Listed << QList<qint64>{0x8000, 0x18000} << QList<bool>{false, true};
        QTest::addRow("placed where the card starts them")
            << Layout::Card << QList<qint64>{0x8000, 0x10000} << QList<bool>{true, true};
    }
    void imagesAreReadAsTheMenuReadsThem()
    {
        QFETCH(Layout, layout);
        QFETCH(QList<qint64>, offsets);
        QFETCH(QList<bool>, starts);
        const QList<QByteArray> games = {makeRom({.length = 65536, .title = "BIG", .seed = 'b'}),
                                         makeRom({.title = "SMALL", .seed = 's'})};
        PackFixture fixture(patterned(Step, 'T'), games);
        QVERIFY(!fixture.write(layout));
        const ImageContents contents = readImageContents(fixture.target);
        QCOMPARE(contents.stop, WalkStop::End);
        QList<qint64> found;
        QList<bool> starting;
        for (const ImageGame& game : contents.games) {
            found.append(game.offset);
            starting.append(game.startsOnCard());
            // Whole, as it was packed.
            const QByteArray bytes = readFile(fixture.target).mid(game.offset, game.length);
            QVERIFY(games.contains(bytes));
        }
        QCOMPARE(found, offsets);
        QCOMPARE(starting, starts);
    }
};

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
