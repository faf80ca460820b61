// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the cartridge headers of 20,000 small games, as a folder scan does, against a plain
// loop that opens each file and reads 336 bytes, in the same run.
#include "../tests/RomFixtures.h"
#include "Median.h"
#include "core/rom/RomText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QByteArray menu = makeRom({.title = "MENU", .seed = 'm'});
    {
        QFile file(folder.filePath("Dorvel.16m"));
        if (!file.open(QIODevice::WriteOnly) || file.write(menu) != menu.size())
            qFatal("cannot write the template");
    }
    // Mostly good games, with a few that are no ROM or will not start among them.
    QStringList paths;
    for (int i = 0; i < 20000; ++i) {
        QByteArray game = makeRom({.length = 1024, .seed = char(i)});
        // Every tenth game from 3 has the byte at 0x104 zeroed, every tenth from 7 the byte at
        // 0x14D raised by one; the other eight of ten are left good.
        if (i % 10 == 3)
            game[0x104] = 0;
        else if (i % 10 == 7)
            game[0x14D] = char(game[0x14D] + 1);
        paths.append(folder.filePath(QStringLiteral("game%1.gb").arg(i, 5, 10, QChar('0'))));
        QFile file(paths.last());
        if (!file.open(QIODevice::WriteOnly) || file.write(game) != game.size())
            qFatal("cannot write %s", qPrintable(paths.last()));
    }

    QList<double> scans, plains;
    for (int round = 0; round < 9; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Read inside the timing, so each round pays for the template too, as a scan would.
        const QByteArray menuArea = readMenuArea(folder.filePath("Dorvel.16m"));
        int serious = 0;
        for (const QString& path : std::as_const(paths))
            serious += isSerious(readRom(path, menuArea).verdict);
        scans.append(timer.nsecsElapsed() / 1e6);
        // Two games in ten are spoiled, so 20,000 games must give 2,000 × 2 = 4,000 serious
        // verdicts.
        if (serious != 4000)
            qFatal("unexpected verdicts: %d serious", serious);

        timer.restart();
        qint64 total = 0;
        char buffer[336];
        // The comparison loop opens, reads 336 bytes and closes each file, with no parsing.
        for (const QString& path : std::as_const(paths)) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            total += ::read(fd, buffer, sizeof buffer);
            ::close(fd);
        }
        plains.append(timer.nsecsElapsed() / 1e6);
        // Every game is 1024 bytes, so each read returns all 336: 20,000 × 336 = 6,720,000 bytes.
        if (total != 20000 * 336)
            qFatal("unexpected reads");
    }
    std::printf("header scan of 20000 games: %.1f ms, open + read 336 bytes: %.1f ms, ratio %.2f "
                "(goal <= 1.5)\n",
                median(scans), median(plains), median(scans) / median(plains));
    return 0;
}
