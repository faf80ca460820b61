// SPDX-License-Identifier: GPL-3.0-or-later
// The window started in a card folder that holds a DAT of 1.5 million games, closed at several
// moments of its reading (the DAT's identity summed, the XML parsed, the cache written, the
// catalogue made, all of it done), and once its cache is there: how long the process takes to
// end after the close, against the same window in a folder with no DAT, and the peak memory
// it reached by the close. Each window is a process of its own, which tells the moment it is
// closed on a clock every process shares.
//   bench_datclose window FOLDER MILLISECONDS  (a window, closed after that long)
#include "../tests/RomFixtures.h"
#include "LargeDat.h"
#include "Median.h"
#include "platform/SystemPlatform.h"
#include "window/Form1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

qint64 nowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int window(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    SystemPlatform platform;
    auto form = std::make_unique<Form1>(platform, Form1::Startup{args[2], {}, {}, false});
    form->show();
    QTimer::singleShot(args[3].toInt(), [&] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%lld %ld\n", nowNanoseconds(), usage.ru_maxrss);
        std::fflush(stdout);
        form->close();
    });
    return app.exec();
}

struct Closed
{
    double endMilliseconds; // from the close to the process's end
    double peakMebibytes;   // by the close
};

Closed closeAfter(const QString& folder, const QString& cache, int milliseconds)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), folder + QStringLiteral("/state"));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), folder + QStringLiteral("/no-data"));
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(folder);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("window"), folder, QString::number(milliseconds)});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit)
        qFatal("the window in %s did not end", qPrintable(folder));
    const qint64 ended = nowNanoseconds();
    const QList<QByteArray> told = child.readAllStandardOutput().trimmed().split(' ');
    if (told.size() != 2)
        qFatal("the window in %s told nothing of its close", qPrintable(folder));
    return {(ended - told[0].toLongLong()) / 1e6, told[1].toDouble() / 1024};
}

void writeCardFolder(const QString& folder)
{
    QDir().mkpath(folder);
    for (const auto& [name, bytes] :
         {std::pair{QStringLiteral("Dorvel.16m"), makeRom({.title = "MENU", .seed = 'm'})},
          std::pair{QStringLiteral("Alpha.gb"), makeRom({.title = "ALPHA", .seed = 'a'})},
          std::pair{QStringLiteral("Beta.gb"), makeRom({.title = "BETA", .seed = 'b'})}}) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && QByteArray(argv[1]) == "window")
        return window(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    const QString plain = root.filePath(QStringLiteral("plain"));
    const QString listed = root.filePath(QStringLiteral("listed"));
    writeCardFolder(plain);
    writeCardFolder(listed);
    if (!writeLargeDat(listed + QStringLiteral("/Large.dat"), 1500000))
        qFatal("cannot write the DAT");
    const QString cache = root.filePath(QStringLiteral("cache"));

    QList<double> baseline;
    double baselinePeak = 0;
    for (int round = 0; round < 3; ++round) {
        const Closed closed = closeAfter(plain, cache, 1000);
        baseline.append(closed.endMilliseconds);
        baselinePeak = closed.peakMebibytes;
    }
    double slowest = 0;
    for (const bool cached : {false, true}) {
        for (const int milliseconds : {100, 500, 1000, 2000, 3000, 4000, 8000}) {
            if (!cached)
                QDir(cache).removeRecursively();
            const Closed closed = closeAfter(listed, cache, milliseconds);
            slowest = std::max(slowest, closed.endMilliseconds);
            std::printf("window closed %d ms into a DAT of 1.5 million games%s: ended %.0f ms "
                        "after the close, %.1f MiB by then\n",
                        milliseconds, cached ? " (from the cache)" : "", closed.endMilliseconds,
                        closed.peakMebibytes);
        }
        // The cache the next round reads from.
        if (!cached)
            closeAfter(listed, cache, 15000);
    }
    std::printf("the window closed while it reads a DAT of 1.5 million games ended at most %.0f "
                "ms after the close, baseline (no DAT) %.0f ms, %.1f MiB (goal <= 500 ms)\n",
                slowest, median(baseline), baselinePeak);
    return 0;
}
