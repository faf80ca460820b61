// SPDX-License-Identifier: GPL-3.0-or-later
// 5,000 games of 64 KiB, each zipped alone, listed as the window lists a folder (the folder
// read, the archives that hold one game kept, each game's header read as the scan reads it),
// against 5,000 plain games of the same sizes listed the same way, in the same run: first as
// a folder new to the process is listed, then as a return to the folder lists it. Then the
// scan's second pass, which unpacks each archive's game whole, against the plain games read
// whole.
#include "../tests/ArchiveFixtures.h"
#include "../tests/RomFixtures.h"
#include "Median.h"
#include "core/rom/GameInput.h"
#include "core/rom/RomFile.h"
#include "core/selection/HeaderScan.h"
#include "core/selection/ListedGames.h"
#include "platform/SystemPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Games = 5000;

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

double listing(const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    const std::optional<FolderContents> contents =
        SystemPlatform().readFolder(folder, listingPatterns());
    const QStringList games = listedGames(folder, contents->files);
    for (const QString& name : games)
        (void)readRom(folder + u'/' + name);
    if (games.size() != Games)
        qFatal("%lld games listed in %s", qlonglong(games.size()), qPrintable(folder));
    return timer.nsecsElapsed() / 1e6;
}

// What the scan does after the headers: each archive's game unpacked whole; a plain game,
// for the baseline, read whole.
double readingWhole(const QString& folder, bool archives)
{
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    QElapsedTimer timer;
    timer.start();
    for (const QString& name : names) {
        const QString path = folder + u'/' + name;
        if (archives) {
            if (archiveFault(path, {}))
                qFatal("%s does not unpack", qPrintable(path));
            continue;
        }
        (void)readRom(path);
        GameInput game;
        if (!game.open(path) || !game.readThrough(256 * 1024, [](QByteArrayView) { return true; }))
            qFatal("cannot read %s", qPrintable(path));
    }
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 7;
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("plain"));
    QDir(root.path()).mkpath(QStringLiteral("zipped"));
    for (int i = 0; i < Games; ++i) {
        const QString name = QStringLiteral("Game %1").arg(i, 4, 10, QChar(u'0'));
        const QByteArray rom = makeRom({.length = 65536, .seed = char(i)});
        write(root.filePath(QStringLiteral("plain/") + name + QStringLiteral(".gb")), rom);
        write(root.filePath(QStringLiteral("zipped/") + name + QStringLiteral(".zip")),
              makeArchive("zip", {{name + QStringLiteral(".gb"), rom}}));
    }
    QString zippedFolder = root.filePath(QStringLiteral("zipped"));
    QList<double> zipped;
    QList<double> again;
    QList<double> plain;
    QList<double> unpacked;
    QList<double> readWhole;
    for (int round = 0; round < rounds; ++round) {
        // Under a new name, the archives are new to the process.
        const QString renamed = root.filePath(QStringLiteral("zipped %1").arg(round));
        if (!QDir().rename(std::exchange(zippedFolder, renamed), renamed))
            qFatal("cannot rename the folder of archives");
        zipped.append(listing(zippedFolder));
        plain.append(listing(root.filePath(QStringLiteral("plain"))));
        again.append(listing(zippedFolder));
        unpacked.append(readingWhole(zippedFolder, true));
        readWhole.append(readingWhole(root.filePath(QStringLiteral("plain")), false));
    }
    std::printf("listing 5,000 zipped games vs 5,000 plain: %.1f ms, baseline %.1f ms, ratio "
                "%.2f (goal <= 2)\n",
                median(zipped), median(plain), median(zipped) / median(plain));
    std::printf("listing them again: %.1f ms, ratio %.2f\n", median(again),
                median(again) / median(plain));
    std::printf("then unpacking each zipped game whole, as the scan does after the headers: "
                "%.1f ms, baseline (the plain games read whole) %.1f ms, ratio %.2f (goal <= 2)\n",
                median(unpacked), median(readWhole), median(unpacked) / median(readWhole));
    return 0;
}
