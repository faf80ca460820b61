// One click on the game list with 2,000 of 20,000 games selected, figures and all, against
// 2,000 bare stat calls on the same files in the same run.
#include "Median.h"
#include "app/Form1.h"
#include "platform/SystemPlatform.h"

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

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    for (int i = 0; i < 20000; ++i) {
        QFile file(folder.filePath(QStringLiteral("game%1.gb").arg(i, 5, 10, QChar('0'))));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
    QDir::setCurrent(folder.path());
    SystemPlatform platform;
    Form1 form(platform);
    QListWidget& games = *form.findChild<QListWidget*>("File1");
    QStringList selectedPaths;
    for (int row = 0; row < games.count(); row += 10) {
        games.item(row)->setSelected(true);
        selectedPaths.append(folder.filePath(games.item(row)->text()));
    }

    form.show();
    games.scrollToItem(games.item(1));
    const QPoint clickAt = games.visualItemRect(games.item(1)).center();

    QList<double> figures, stats;
    for (int round = 0; round < 21; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Toggles an unselected game on, then off again in the next round.
        QTest::mouseClick(games.viewport(), Qt::LeftButton, {}, clickAt);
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
        if (total != 2000)
            qFatal("unexpected sizes");
    }
    const QString count = form.findChild<QLineEdit*>("Combo3")->text();
    if (count != "2001")
        qFatal("unexpected count %s", qPrintable(count));
    std::printf("one click, 2000 of 20000 selected: %.2f ms, 2000 stat calls: %.2f ms, ratio %.2f "
                "(goal <= 1.5)\n",
                median(figures), median(stats), median(figures) / median(stats));
    return 0;
}
