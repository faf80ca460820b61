// SPDX-License-Identifier: GPL-3.0-or-later
// One click on the game list with 2,000 of 20,000 games selected, figures and all (the room
// left with the list's marking, and the notes on what the games will meet on the card),
// against 2,000 bare stat calls on the same files in the same run.
#include "../tests/RomFixtures.h"
#include "Median.h"
#include "platform/SystemPlatform.h"
#include "window/Form1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    // A monochrome menu; every game keeps battery saves, and every other one wants colour, so
    // that each click weighs two notes over the whole selection.
    write(folder.filePath("Dorvel.16m"), makeRom({.title = "MENU", .seed = 'm'}));
    const QByteArray games[] = {
        makeRom({.length = 1024, .cartridgeType = 0x03, .ramSizeCode = 0x02}),
        makeRom({.length = 1024, .colourFlag = 0x80, .cartridgeType = 0x1B, .ramSizeCode = 0x03}),
    };
    for (int i = 0; i < 20000; ++i)
        write(folder.filePath(QStringLiteral("game%1.gb").arg(i, 5, 10, QChar('0'))), games[i % 2]);
    QDir::setCurrent(folder.path());
    SystemPlatform platform;
    Form1 form(platform);
    QListWidget& list = *form.findChild<QListWidget*>("File1");
    QStringList selectedPaths;
    for (int row = 0; row < list.count(); row += 10) {
        list.item(row)->setSelected(true);
        selectedPaths.append(folder.filePath(list.item(row)->text()));
    }

    form.show();
    // The header scan has found every game's length and traits.
    QElapsedTimer waited;
    waited.start();
    while (list.item(list.count() - 1)->toolTip().isEmpty()) {
        if (waited.elapsed() > 120000)
            qFatal("the header scan did not end");
        QTest::qWait(10);
    }
    list.scrollToItem(list.item(1));
    const QPoint clickAt = list.visualItemRect(list.item(1)).center();

    QList<double> figures, stats;
    for (int round = 0; round < 21; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Toggles an unselected game on, then off again in the next round.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, clickAt);
        figures.append(timer.nsecsElapsed() / 1e6);

        timer.restart();
        long long total = 0;
        for (const QString& path : std::as_const(selectedPaths)) {
            struct stat info
            {
            };
            ::stat(QFile::encodeName(path).constData(), &info);
            total += info.st_size;
        }
        stats.append(timer.nsecsElapsed() / 1e6);
        if (total != 2000 * 1024)
            qFatal("unexpected sizes");
    }
    const QString count = form.findChild<QLineEdit*>("Combo3")->text();
    if (count != "2001")
        qFatal("unexpected count %s", qPrintable(count));
    if (!form.findChild<QLineEdit*>("Combo3")->toolTip().contains("2001 games keep saves"))
        qFatal("the notes were not worked out");
    std::printf("one click, 2000 of 20000 selected, room left and notes: %.2f ms, 2000 stat "
                "calls: %.2f ms, ratio %.2f (goal <= 1.5)\n",
                median(figures), median(stats), median(figures) / median(stats));
    return 0;
}
