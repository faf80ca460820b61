// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the image write against plain tools doing the same work in the same run.
//   bench_pack speed FOLDER      64 MiB image vs. cat of the same files plus a flush to disk
//   bench_pack memory idle|write FOLDER
//                                peak resident memory, idle or writing a 1 GiB game
#include "Median.h"
#include "core/image/PackImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Writes `length` bytes in 1 MiB chunks, the last one cut short: 32768 bytes is a single write of
// 32768.
void makeFile(const QString& path, qint64 length, char fill)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
    const QByteArray chunk(1 << 20, fill);
    for (qint64 left = length; left > 0; left -= chunk.size())
        file.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
}

// Fails with the fault the image write reports; no value means the image was written.
std::optional<FileFault> pack(const QString& templatePath, const QString& target,
                              const QStringList& games)
{
    return writePackImage(templatePath, target, games);
}

int speed(const QString& folder)
{
    QDir().mkpath(folder);
    const QString templatePath = folder + "/Dorvel.16m";
    // A 32 KiB template and 64 games of 1 MiB each make the 64 MiB the result line reports.
    makeFile(templatePath, 32768, 'M');
    QStringList games;
    for (int i = 0; i < 64; ++i) {
        games.append(QStringLiteral("%1/game%2.gb").arg(folder).arg(i));
        makeFile(games.last(), 1 << 20, char('a' + i % 26));
    }
    const QString ours = folder + "/ours.gb";
    const QString theirs = folder + "/cat.gb";
    // In `sh -c` the first argument after the script becomes $0, the output file; the template and
    // the games follow as $@, so cat writes them in the same order as the image write.
    QStringList catArguments = {"-c", R"(cat "$@" > "$0" && sync "$0")", theirs, templatePath};
    catArguments += games;

    QList<double> oursTimes, catTimes;
    // Seven rounds in turns, each side timed on the same files; medians are compared.
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer timer;
        timer.start();
        if (pack(templatePath, ours, games))
            qFatal("image write failed");
        oursTimes.append(timer.nsecsElapsed() / 1e6);

        timer.restart();
        if (QProcess::execute("sh", catArguments) != 0)
            qFatal("cat failed");
        catTimes.append(timer.nsecsElapsed() / 1e6);
    }
    const double ratio = median(oursTimes) / median(catTimes);
    std::printf("image write 64 MiB: %.1f ms, cat + sync: %.1f ms, ratio %.3f (goal <= 1.05)\n",
                median(oursTimes), median(catTimes), ratio);
    QDir(folder).removeRecursively();
    return 0;
}

// ru_maxrss is the process's peak resident set size, in kilobytes on Linux.
long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int memory(const QString& mode, const QString& folder)
{
    // Any mode other than "write" only prints the peak after start-up, the idle baseline.
    if (mode == "write") {
        QDir().mkpath(folder);
        makeFile(folder + "/Dorvel.16m", 32768, 'M');
        // A 1 GiB game, so memory use that grows with the game's size shows in the peak.
        makeFile(folder + "/big.gb", qint64(1) << 30, 'B');
        if (pack(folder + "/Dorvel.16m", folder + "/image.gb", {folder + "/big.gb"}))
            qFatal("image write failed");
        QDir(folder).removeRecursively();
    }
    std::printf("%ld\n", peakResidentKiB());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "speed")
        return speed(args[2]);
    if (args.size() == 4 && args[1] == "memory")
        return memory(args[2], args[3]);
    // Wrong arguments end with status 2, apart from the failures above.
    std::fprintf(stderr, "usage: bench_pack speed FOLDER | memory idle|write FOLDER\n");
    return 2;
}
