// SPDX-License-Identifier: GPL-3.0-or-later
// Reads each kind of hostile DAT at two sizes, the second four times the first, and prints how
// much longer the larger one takes: a reader whose time follows the file's size shows about 4,
// one that stops at a bound less, a quadratic one 16. Then the peak memory of reading a DAT of
// 1.5 million games, parsed and then from the cache, each in a process of its own, against a
// process that reads a DAT of one game (POSIX only).
#include "../tests/HostileDats.h"
#include "LargeDat.h"
#include "Median.h"
#include "core/rom/DatCatalogue.h"
#include "core/rom/DatFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

constexpr qint64 SmallBytes = 4 << 20;
constexpr int Rounds = 5;

double millisecondsToRead(const QString& path)
{
    QList<double> times;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const DatSource source = readDat(path);
        times.append(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

constexpr qint64 LargeGames = 1500000;

// In a process of its own: the catalogue of one DAT, as the window and dorvel-cli make it,
// then its peak resident memory in KiB and the time it took in milliseconds.
int readOne(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    const DatCatalogue catalogue = loadCatalogue({path});
    const double took = timer.nsecsElapsed() / 1e6;
    if (catalogue.holdsNoGame())
        qFatal("%s gave nothing", qPrintable(path));
    long peak = 0;
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    peak = usage.ru_maxrss;
#endif
    std::printf("%ld %.1f\n", peak, took);
    return 0;
}

struct Reading
{
    double mebibytes;
    double milliseconds;
};

// The medians of reading `path` in `rounds` processes, each with the cache folder given; with
// `fresh`, the cache is emptied before each.
Reading measured(const QString& path, const QString& cache, bool fresh, int rounds)
{
    QList<double> peaks;
    QList<double> times;
    for (int round = 0; round < rounds; ++round) {
        if (fresh)
            QDir(cache).removeRecursively();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("read"), path});
        if (!child.waitForFinished(600000) || child.exitCode() != 0)
            qFatal("the reading of %s failed", qPrintable(path));
        const QList<QByteArray> told = child.readAllStandardOutput().trimmed().split(' ');
        peaks.append(told.value(0).toDouble() / 1024);
        times.append(told.value(1).toDouble());
    }
    return {median(peaks), median(times)};
}

void memory(const QString& folder)
{
#ifdef Q_OS_UNIX
    const QString large = folder + QStringLiteral("/large.dat");
    const QString small = folder + QStringLiteral("/small.dat");
    if (!writeLargeDat(large, LargeGames) || !writeLargeDat(small, 1))
        qFatal("cannot write the DATs");
    const QString cache = folder + QStringLiteral("/cache");
    const Reading baseline = measured(small, cache, true, 3);
    const Reading parsed = measured(large, cache, true, 3);
    const Reading cached = measured(large, cache, false, 3);
    const double mebibytes = QFileInfo(large).size() / 1048576.0;
    const auto perEntry = [&](const Reading& reading) {
        return (reading.mebibytes - baseline.mebibytes) * 1048576 / LargeGames;
    };
    std::printf("peak memory reading a DAT of %lld games (%.0f MiB), parsed: %.1f MiB in %.0f ms, "
                "baseline (a DAT of one game) %.1f MiB: %.0f bytes a game above it, names "
                "included (goal <= 150 MiB)\n",
                LargeGames, mebibytes, parsed.mebibytes, parsed.milliseconds, baseline.mebibytes,
                perEntry(parsed));
    std::printf("the same DAT from the cache: %.1f MiB in %.0f ms, %.0f bytes a game above the "
                "baseline (goal <= 150 MiB)\n",
                cached.mebibytes, cached.milliseconds, perEntry(cached));
#else
    Q_UNUSED(folder);
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() == 3 && app.arguments()[1] == QLatin1String("read"))
        return readOne(app.arguments()[2]);
    QTemporaryDir folder;
    QList<HostileDat> dats = hostileDats();
    dats.append(manyGamesDat());
    for (const HostileDat& dat : dats) {
        double times[2];
        for (int i = 0; i < 2; ++i) {
            const QString path = folder.filePath(QStringLiteral("%1.dat").arg(i));
            if (!dat.write(path, SmallBytes << (2 * i)))
                qFatal("cannot write %s", qPrintable(path));
            times[i] = millisecondsToRead(path);
        }
        std::printf("DAT of %s: %lld MiB %.1f ms, %lld MiB %.1f ms, ratio %.2f (goal <= 4.4)\n",
                    dat.name, SmallBytes >> 20, times[0], (SmallBytes << 2) >> 20, times[1],
                    times[1] / times[0]);
    }
    memory(folder.path());
    return 0;
}
