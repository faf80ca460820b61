// SPDX-License-Identifier: GPL-3.0-or-later
// Reads each kind of hostile DAT at two sizes, the second four times the first, and prints how
// much longer the larger one takes: a reader whose time follows the file's size shows about 4,
// one that stops at a bound less, a quadratic one 16.
#include "../tests/HostileDats.h"
#include "Median.h"
#include "core/rom/DatFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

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

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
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
    return 0;
}
