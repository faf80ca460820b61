// SPDX-License-Identifier: GPL-3.0-or-later
// A folder of 100,000 games: opening it, switching to the send view and back, and one click
// on the game list with 2,000 selected, each against a baseline in the same run: the shell's
// `find FOLDER -maxdepth 1 -iname '*.gb*' | sort` for the first two, 2,000 bare stat calls for
// the click.
#include "Median.h"
#include "platform/SystemPlatform.h"
#include "window/Form1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Runs `work` once and returns the elapsed monotonic time, converted from nanoseconds to
// fractional milliseconds.
template <typename Work> double millisecondsOf(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The baseline for opening and switching: a fresh shell each time, so process start-up is part of
// it. The folder goes in as `$1`, with "sh" as `$0`, so a path with spaces or quotes needs no
// escaping.
double findAndSort(const QString& folder)
{
    return millisecondsOf([&] {
        QProcess shell;
        // The listing is discarded rather than piped back, so a full pipe can never stall the
        // shell and only the find and sort are timed.
        shell.setStandardOutputFile(QProcess::nullDevice());
        shell.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("find \"$1\" -maxdepth 1 -iname '*.gb*' | sort"),
                     QStringLiteral("sh"), folder});
        // A timeout of -1 waits for as long as the shell takes.
        shell.waitForFinished(-1);
    });
}

void report(const char* what, const QList<double>& ours, const QList<double>& baseline,
            const char* goal)
{
    std::printf("%s: %.1f ms, baseline %.1f ms, ratio %.2f (goal <= %s)\n", what, median(ours),
                median(baseline), median(ours) / median(baseline), goal);
}

} // namespace

int main(int argc, char* argv[])
{
    // The offscreen platform lets the window be built and shown with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    const QString games = root.filePath(QStringLiteral("games"));
    QDir().mkpath(games);
    // Six zero-padded digits make the names sort in number order: game000000.gb to game099999.gb,
    // one byte each.
    for (int i = 0; i < 100000; ++i) {
        QFile file(games + QStringLiteral("/game%1.gb").arg(i, 6, 10, QChar(u'0')));
        if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
            qFatal("cannot write the games");
    }
    const QString empty = root.filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    // The window starts in the empty folder, so none of the 100,000 games is listed before the
    // first timed open.
    QDir::setCurrent(empty);

    SystemPlatform platform;
    Form1 form(platform);
    form.show();
    auto* gameList = form.findChild<QListWidget*>(QStringLiteral("File1"));

    QList<double> opening, openingBaseline, switching, switchingBaseline;
    for (int round = 0; round < 5; ++round) {
        // Going back to the empty folder and letting queued events run first means each timed
        // change opens the games again, not a folder already shown.
        form.Dir1_Change(empty);
        QCoreApplication::processEvents();
        opening.append(millisecondsOf([&] { form.Dir1_Change(games); }));
        openingBaseline.append(findAndSort(games));
        if (gameList->count() != 100000)
            qFatal("listed %d games", int(gameList->count()));

        switching.append(millisecondsOf([&] {
            form.Snd_Click();
            form.cre_Click();
        }));
        switchingBaseline.append(findAndSort(games));
    }
    report("opening a folder of 100,000 games", opening, openingBaseline, "2");
    report("to the send view and back", switching, switchingBaseline, "2");

    QStringList selectedPaths;
    // Every tenth row of the first 20,000 (rows 0, 10, …, 19990) gives 2,000 selected games.
    for (int row = 0; row < 20000; row += 10) {
        gameList->item(row)->setSelected(true);
        selectedPaths.append(games + u'/' + gameList->item(row)->text());
    }
    // Row 1 is not among the selected rows; scrolling to it makes its rectangle valid for the
    // click.
    gameList->scrollToItem(gameList->item(1));
    const QPoint clickAt = gameList->visualItemRect(gameList->item(1)).center();
    QList<double> clicks, stats;
    // 21 rounds, so `median` picks the 11th of the sorted times.
    for (int round = 0; round < 21; ++round) {
        clicks.append(millisecondsOf(
            [&] { QTest::mouseClick(gameList->viewport(), Qt::LeftButton, {}, clickAt); }));
        stats.append(millisecondsOf([&] {
            for (const QString& path : std::as_const(selectedPaths)) {
                struct stat info
                {
                };
                ::stat(QFile::encodeName(path).constData(), &info);
            }
        }));
    }
    report("one click with 2,000 of 100,000 selected", clicks, stats, "1.5");
    return 0;
}
