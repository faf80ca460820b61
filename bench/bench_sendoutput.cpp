// SPDX-License-Identifier: GPL-3.0-or-later
// A transfer program that prints 10,000 lines a second for 10 s, against the same send with a
// silent program, in the same run: the window's processor time while it runs, as a share of
// one core, and the longest stall of its event loop, seen by a timer that records its own
// lateness. The benchmark is its own transfer program: run as GBT, it prints or keeps still.
#include "../tests/RomFixtures.h"
#include "Median.h"
#include "core/transfer/Sender.h"
#include "platform/SystemPlatform.h"
#include "window/Form1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int Seconds = 10;
constexpr int Rounds = 7;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage); // this process alone, not the transfer program
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

double now()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return time.tv_sec + time.tv_nsec / 1e9;
}

// The transfer program: "-e" takes `Seconds`, printing BENCH_LINES lines a second each with
// a write of its own (a program writing to a terminal does so), or none; "-l" ends at once.
int transfer(const char* option)
{
    if (std::strcmp(option, "-e") != 0)
        return 0;
    const long rate = std::atol(std::getenv("BENCH_LINES") ? std::getenv("BENCH_LINES") : "0");
    const double start = now();
    long printed = 0;
    char line[80];
    for (double elapsed = 0; elapsed < Seconds; elapsed = now() - start) {
        const long due = long(elapsed * double(rate));
        for (; printed < due; ++printed) {
            const int length = std::snprintf(
                line, sizeof line, "GBT: block %06ld of the card written, checked\n", printed);
            if (::write(STDOUT_FILENO, line, size_t(length)) < 0)
                return 1;
        }
        usleep(1000);
    }
    return 0;
}

struct Measure
{
    double cpuShare = 0;
    double longestStallMs = 0;
    double stall99Ms = 0; // 99 of 100 turns of the event loop came sooner
};

Measure send(Form1& form, const char* lines)
{
    qputenv("BENCH_LINES", lines);
    form.findChild<QAction*>("Snd")->trigger();
    form.findChild<QListWidget*>("File2")->item(0)->setSelected(true);

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QList<double> gaps;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 at = clock.nsecsElapsed();
        gaps.append((at - last) / 1e6);
        last = at;
    });
    tick.start(1);
    QCoreApplication::processEvents();
    last = clock.nsecsElapsed();
    const double before = cpuSeconds();
    QTest::mouseClick(form.findChild<QPushButton*>("Command3"), Qt::LeftButton);
    const double used = cpuSeconds() - before;
    std::sort(gaps.begin(), gaps.end());
    return {used / (clock.nsecsElapsed() / 1e9), gaps.last(), gaps[gaps.size() * 99 / 100]};
}

} // namespace

int main(int argc, char* argv[])
{
    if (Sender::isAsked(argc, argv)) // the sends this program makes
        return Sender::run(argc, argv);
    if (QByteArray(argv[0]).endsWith("/GBT"))
        return transfer(argc > 1 ? argv[1] : "");

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    qputenv("XDG_STATE_HOME", QFile::encodeName(folder.filePath("state")));
    if (!QFile::link(QCoreApplication::applicationFilePath(), folder.filePath("GBT")))
        qFatal("cannot link the transfer program");
    const QByteArray menu = makeRom({.title = "MENU", .seed = 'm'});
    const QList<std::pair<QString, QByteArray>> files = {
        {"Dorvel.16m", menu},
        {"GB-IMG.GB", menu + makeRom({.title = "ONE"}) + makeRom({.title = "TWO"})}};
    for (const auto& [name, bytes] : files) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
    }

    QDir::setCurrent(folder.path());
    SystemPlatform platform;
    Form1 form(platform);
    form.show();
    // What the window passes on goes nowhere, as from a desktop launch.
    const int results = dup(STDOUT_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);

    send(form, "0"); // the first send of a window settles what is done once
    QList<double> chattyCpu, silentCpu, chattyStall, silentStall, chatty99, silent99;
    for (int round = 0; round < Rounds; ++round) {
        const Measure silent = send(form, "0");
        const Measure chatty = send(form, "10000");
        silentCpu.append(silent.cpuShare * 100);
        chattyCpu.append(chatty.cpuShare * 100);
        silentStall.append(silent.longestStallMs);
        chattyStall.append(chatty.longestStallMs);
        silent99.append(silent.stall99Ms);
        chatty99.append(chatty.stall99Ms);
    }
    dup2(results, STDOUT_FILENO);
    std::printf("a transfer program printing 10,000 lines/s for %d s: the window's processor time "
                "%.2f%% of one core against %.2f%% with a silent one, %.2f points above "
                "(goal <= 2); longest stall %.1f ms against %.1f ms, ratio %.2f (goal <= 1.1); "
                "99th percentile %.2f ms against %.2f ms\n",
                Seconds, median(chattyCpu), median(silentCpu),
                median(chattyCpu) - median(silentCpu), median(chattyStall), median(silentStall),
                median(chattyStall) / median(silentStall), median(chatty99), median(silent99));
    return 0;
}
