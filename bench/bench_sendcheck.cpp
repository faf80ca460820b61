// SPDX-License-Identifier: GPL-3.0-or-later
// The check before the erase of a 2 MiB image, against reading the image once: `cat IMAGE
// >/dev/null` as a process, and the same reads in this process, in the same run. The image's
// SHA-256 for the send log, worked out beside the erase, is timed too.
#include "../tests/RomFixtures.h"
#include "Median.h"
#include "core/transfer/SendCheck.h"
#include "core/transfer/SendLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QByteArray menu = makeRom({.title = "MENU", .seed = 'm'});
    // 32 KiB + 1 MiB + 512 + 256 + 128 + 64 + 32 KiB: the 16 Mbit card, full.
    QByteArray image = menu;
    for (int code = 5; code >= 0; --code)
        image += makeRom({.length = qint64(32768) << code, .seed = char('a' + code)});
    const QString imagePath = folder.filePath("GB-IMG.GB");
    const QString templatePath = folder.filePath("Dorvel.16m");
    for (const auto& [path, bytes] : {std::pair{imagePath, image}, std::pair{templatePath, menu}}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }
    if (image.size() != 2 << 20 ||
        !checkSend(imagePath, Card::Mbit16, templatePath).findings.isEmpty())
        qFatal("the image is not a whole, good 2 MiB");

    QList<double> checks, cats, reads, prints;
    for (int round = 0; round < 101; ++round) {
        QElapsedTimer timer;
        timer.start();
        const SendCheck check = checkSend(imagePath, Card::Mbit16, templatePath);
        checks.append(timer.nsecsElapsed() / 1e6);

        timer.restart();
        QProcess cat;
        cat.setStandardOutputFile(QProcess::nullDevice());
        cat.start(QStringLiteral("cat"), {imagePath});
        cat.waitForFinished();
        cats.append(timer.nsecsElapsed() / 1e6);

        timer.restart();
        const int fd = ::open(QFile::encodeName(imagePath).constData(), O_RDONLY);
        static char buffer[128 * 1024];
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
        ::close(fd);
        reads.append(timer.nsecsElapsed() / 1e6);

        if (round % 10 == 0) {
            timer.restart();
            if (fingerprint(imagePath).sha256.isEmpty())
                qFatal("cannot print the image");
            prints.append(timer.nsecsElapsed() / 1e6);
        }
    }
    std::printf(
        "the check before the erase of a 2 MiB image: %.2f ms against %.2f ms for `cat "
        "IMAGE >/dev/null`, ratio %.2f (goal <= 1.5); against the same reads in-process "
        "(%.2f ms) %.1f; its fingerprint for the log and the pin, before the erase: %.1f ms\n",
        median(checks), median(cats), median(checks) / median(cats), median(reads),
        median(checks) / median(reads), median(prints));
    return 0;
}
