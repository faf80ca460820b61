// SPDX-License-Identifier: GPL-3.0-or-later
// Listing a folder of 20,000 games while their headers are scanned: the longest stall of the
// event loop, seen by a timer that records its own lateness, against the same folder listed
// with the scan turned off, in the same run.
#include "../tests/RomFixtures.h"
#include "Median.h"
#include "platform/SystemPlatform.h"
#include "window/selection/FolderList.h"
#include "window/selection/GameList.h"
#include "window/selection/GameScan.h"
#include "window/selection/Navigation.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

struct Window
{
    QWidget frame;
    QComboBox drives{&frame};
    FolderList folders{&frame};
    GameList games{&frame};
    QListWidget images{&frame};
};

// The longest time the event loop went without running the timer, from the listing of the
// folder until `settled` says the work is over.
double longestStall(Navigation& navigation, const QString& folder,
                    const std::function<bool()>& settled)
{
    // The 1 ms timer below runs only when the event loop gets to it, so the largest gap between
    // two of its runs is the longest time the loop was held up.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    // Each tick keeps the largest gap seen so far and moves the baseline to its own time, so a gap
    // is measured from the tick before it and never summed.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start(1);
    // Runs what is already pending first, so the setup's own events do not count as a stall.
    QCoreApplication::processEvents();
    // Resets the baseline after that flush, so the first gap starts now and not at the clock's
    // start.
    last = clock.nsecsElapsed();
    // Posted with a zero delay so the listing runs inside the event loop and its time between two
    // ticks shows as a gap.
    QTimer::singleShot(0, [&] { navigation.openFolder(folder); });
    QCoreApplication::processEvents();
    while (!settled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Keeps the loop going 50 ms past the end, so a stall at the very end is still closed by a
    // later tick.
    const qint64 end = clock.nsecsElapsed() + 50'000'000;
    while (clock.nsecsElapsed() < end)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Nanoseconds to milliseconds: a longest gap of 12,000,000 ns returns 12.0.
    return longest / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    // Set before the QApplication exists, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    const QString games = root.filePath(QStringLiteral("games"));
    const QString empty = root.filePath(QStringLiteral("empty"));
    QDir().mkpath(games);
    QDir().mkpath(empty);
    const QByteArray menu = makeRom({.title = "MENU", .seed = 'm'});
    // Written into the root folder, the path the scan's callback returns.
    QFile templateFile(root.filePath(QStringLiteral("Dorvel.16m")));
    if (!templateFile.open(QIODevice::WriteOnly) || templateFile.write(menu) != menu.size())
        qFatal("cannot write the template");
    templateFile.close();
    for (int i = 0; i < 20000; ++i) {
        const QByteArray rom = makeRom({.length = 1024, .seed = char(i)});
        // The number is padded to five digits, so game 42 is game00042.gb. The seed char(i)
        // repeats every 256 games.
        QFile file(games + QStringLiteral("/game%1.gb").arg(i, 5, 10, QChar(u'0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(rom) != rom.size())
            qFatal("cannot write the games");
    }

    SystemPlatform platform;
    Window window;
    window.frame.resize(400, 300);
    window.games.setGeometry(0, 0, 200, 300);
    window.images.setUniformItemSizes(true); // as the window's image list
    window.frame.show();
    Navigation navigation({&window.drives, &window.folders, &window.games, &window.images},
                          platform);
    std::unique_ptr<GameScan> scan;

    QList<double> scanned, plain;
    // Twenty rounds alternating, even ones with the scan: ten measurements each, taken in turns so
    // drift hits both sides alike.
    for (int round = 0; round < 20; ++round) {
        const bool scanning = round % 2 == 0;
        // The scan is made anew on each scanning round and dropped on each plain one, so plain
        // rounds list with no scan at all.
        if (scanning && !scan)
            scan = std::make_unique<GameScan>(GameScan::Controls{&window.games, &window.folders},
                                              platform, [&] { return root.path(); });
        if (!scanning)
            scan.reset();
        // Opens the empty folder first so every round lists the games afresh; any scan that
        // opening starts is waited out so it cannot overlap the measured one.
        navigation.openFolder(empty);
        if (scan)
            scan->scan().waitForFinished();
        QCoreApplication::processEvents();
        const double stall =
            longestStall(navigation, games, [&] { return !scan || scan->scan().isFinished(); });
        (scanning ? scanned : plain).append(stall);
        if (scanning && window.games.item(19999)->toolTip().isEmpty())
            qFatal("the scan did not reach the last game");
    }
    std::printf("longest stall listing 20,000 games: %.1f ms with the header scan, %.1f ms "
                "without, ratio %.2f (goal <= 1.1)\n",
                median(scanned), median(plain), median(scanned) / median(plain));

    // The same listing with the system's DAT files present: the scan then hashes every game
    // and looks its dump up as well.
    if (!QFile::exists(QStringLiteral("/usr/share/games/mame/hash/gameboy.xml"))) {
        std::printf("listing with DAT files: skipped, mame-data is not installed\n");
        return 0;
    }
    const QByteArray noData = QFile::encodeName(root.filePath(QStringLiteral("no-data")));
    scan = std::make_unique<GameScan>(GameScan::Controls{&window.games, &window.folders}, platform,
                                      [&] { return root.path(); });
    QList<double> withDats, withoutDats;
    for (int round = 0; round < 20; ++round) {
        const bool dats = round % 2 == 0;
        // Even rounds point the data search at /usr/share; odd ones at a folder under the root
        // that is never created.
        qputenv("XDG_DATA_DIRS", dats ? QByteArray("/usr/share") : noData);
        navigation.openFolder(empty);
        scan->scan().waitForFinished();
        QCoreApplication::processEvents();
        const double stall =
            longestStall(navigation, games, [&] { return scan->scan().isFinished(); });
        (dats ? withDats : withoutDats).append(stall);
        if (dats && !window.games.item(19999)->toolTip().contains(QStringLiteral("Dump:")))
            qFatal("the scan did not look the last dump up");
    }
    std::printf("longest stall listing 20,000 games: %.1f ms with DAT files, %.1f ms without, "
                "ratio %.2f (goal <= 1.1)\n",
                median(withDats), median(withoutDats), median(withDats) / median(withoutDats));
    return 0;
}
