// SPDX-License-Identifier: GPL-3.0-or-later
// 1,000 pack images of 16 Mbit, each of six games, listed as the window lists a folder (the
// folder read, the images walked for their games, each entry's header read as the scan reads
// it, the games inside the images too), against the same folder listed without the walk, in
// the same run: first as a folder new to the process is listed, then as a return to it lists
// it. The images are sparse: the walk reads headers only, and a hole reads as fast as data.
#include "../tests/RomFixtures.h"
#include "Median.h"
#include "card/Card.h"
#include "core/rom/ImageGames.h"
#include "core/rom/RomFile.h"
#include "core/selection/ListedGames.h"
#include "platform/SystemPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Images = 1000;
constexpr qint64 ImageBytes = 2 << 20;
// 1 MiB down to 32 KiB: behind the menu area, they fill the 16 Mbit.
constexpr qint64 GameBytes[] = {1 << 20, 512 << 10, 256 << 10, 128 << 10, 64 << 10, 32 << 10};

void writeImage(const QString& path, const QByteArray& menu, int seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(menu) != menu.size())
        qFatal("cannot write %s", qPrintable(path));
    qint64 at = MenuAreaBytes;
    for (const qint64 length : GameBytes) {
        const QByteArray head =
            makeRom({.length = 0x150,
                     .title = QByteArray::number(seed) + "-" + QByteArray::number(length)})
                .first(0x150);
        QByteArray header = head;
        int code = 0;
        while ((qint64(32768) << code) < length)
            ++code;
        header[0x148] = char(code);
        if (!file.seek(at) || file.write(header) != header.size())
            qFatal("cannot write %s", qPrintable(path));
        at += length;
    }
    if (!file.resize(ImageBytes))
        qFatal("cannot size %s", qPrintable(path));
}

double listing(const QString& folder, const QByteArray& menuArea, bool walk)
{
    QElapsedTimer timer;
    timer.start();
    const std::optional<FolderContents> contents =
        SystemPlatform().readFolder(folder, listingPatterns());
    QStringList names = listedGames(folder, contents->files);
    if (walk) {
        walkForListing(imageCandidates(folder, names));
        names = withImageGames(folder, names).names;
    }
    for (const QString& name : std::as_const(names))
        (void)readRom(folder + u'/' + name, menuArea);
    const qsizetype expected = walk ? Images * (1 + std::size(GameBytes)) : Images;
    if (names.size() != expected)
        qFatal("%lld entries listed in %s", qlonglong(names.size()), qPrintable(folder));
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 7;
    QTemporaryDir root;
    QString folder = root.filePath(QStringLiteral("images"));
    QDir().mkpath(folder);
    const QByteArray menu = makeRom({.length = MenuAreaBytes, .title = "MENU", .seed = 'M'});
    for (int i = 0; i < Images; ++i)
        writeImage(folder + QStringLiteral("/Pack %1.gb").arg(i, 4, 10, QChar(u'0')), menu, i);

    QList<double> walked;
    QList<double> again;
    QList<double> plain;
    for (int round = 0; round < rounds; ++round) {
        // Under a new name, the images are new to the process.
        const QString renamed = root.filePath(QStringLiteral("images %1").arg(round));
        if (!QDir().rename(std::exchange(folder, renamed), renamed))
            qFatal("cannot rename the folder of images");
        plain.append(listing(folder, menu, false));
        walked.append(listing(folder, menu, true));
        again.append(listing(folder, menu, true));
    }
    std::printf("listing 1,000 pack images of 16 Mbit with their games vs without: %.1f ms, "
                "baseline %.1f ms, ratio %.2f\n",
                median(walked), median(plain), median(walked) / median(plain));
    std::printf("listing them again: %.1f ms, ratio %.2f (goal <= 2)\n", median(again),
                median(again) / median(plain));
    return 0;
}
