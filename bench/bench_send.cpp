// SPDX-License-Identifier: GPL-3.0-or-later
// Processor time the tool spends while the Send command waits 10 seconds for the transfer
// program, as a share of one core; the same process spinning for a second gives the scale.
#include "../tests/RomFixtures.h"
#include "core/transfer/Sender.h"
#include "platform/SystemPlatform.h"
#include "window/Form1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage); // this process alone, not the transfer program
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    if (Sender::isAsked(argc, argv)) // the sends this program makes
        return Sender::run(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QFile program(folder.filePath("GBT"));
    program.open(QIODevice::WriteOnly);
    program.write("#!/bin/sh\nsleep 5\n");
    program.close();
    program.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // An image the check before the erase finds nothing against.
    const QByteArray menu = makeRom({.title = "MENU", .seed = 'm'});
    qputenv("XDG_STATE_HOME", QFile::encodeName(folder.filePath("state")));
    for (const auto& [name, bytes] :
         {std::pair{QStringLiteral("Dorvel.16m"), menu},
          std::pair{QStringLiteral("GB-IMG.GB"), menu + makeRom({.title = "ONE"})}}) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
    }

    QDir::setCurrent(folder.path());
    SystemPlatform platform;
    Form1 form(platform);
    form.show();
    form.findChild<QAction*>("Snd")->trigger();
    form.findChild<QListWidget*>("File2")->item(0)->setSelected(true);

    QElapsedTimer wall;
    wall.start();
    double before = cpuSeconds();
    QTest::mouseClick(form.findChild<QPushButton*>("Command3"), Qt::LeftButton);
    const double waitShare = (cpuSeconds() - before) / (wall.nsecsElapsed() / 1e9);

    // What a busy wait costs, for scale.
    wall.restart();
    before = cpuSeconds();
    while (wall.elapsed() < 1000)
        QCoreApplication::processEvents();
    const double spinShare = (cpuSeconds() - before) / (wall.nsecsElapsed() / 1e9);

    std::printf("send waiting 10 s: %.2f%% of one core (goal < 1%%); a busy wait: %.0f%%\n",
                waitShare * 100, spinShare * 100);
    return 0;
}
