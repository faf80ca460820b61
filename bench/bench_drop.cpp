// SPDX-License-Identifier: GPL-3.0-or-later
// A drag of 100,000 games over the window: one move of it (the median of 100), against the
// same move over a bare widget that takes every drag, in the same run. The goal is a move
// under 1 ms: the games are read once, as the drag enters, not on every move.
#include "Median.h"
#include "platform/SystemPlatform.h"
#include "window/Form1.h"

#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>

namespace {

template <typename Work> double millisecondsOf(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Takes every drag, doing nothing else: what a move costs Qt itself.
class BareTarget : public QWidget
{
protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
};

constexpr Qt::DropActions Actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Enters `target` with the drag, then moves over it 100 times; the move times.
QList<double> moves(QWidget& target, QMimeData& data, double* entering)
{
    const QPoint at = target.rect().center();
    QDragEnterEvent enter(at, Actions, &data, Qt::LeftButton, {});
    *entering = millisecondsOf([&] { QCoreApplication::sendEvent(&target, &enter); });
    if (!enter.isAccepted())
        qFatal("the drag was not taken");
    QList<double> times;
    for (int move = 0; move < 100; ++move) {
        QDragMoveEvent event(at + QPoint(move % 7, move % 5), Actions, &data, Qt::LeftButton, {});
        times.append(millisecondsOf([&] { QCoreApplication::sendEvent(&target, &event); }));
        if (!event.isAccepted())
            qFatal("a move was refused");
    }
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&target, &leave);
    return times;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    const QString games = root.filePath(QStringLiteral("games"));
    QDir().mkpath(games);
    QList<QUrl> urls;
    for (int i = 0; i < 100000; ++i) {
        const QString path = games + QStringLiteral("/game%1.gb").arg(i, 6, 10, QChar(u'0'));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
            qFatal("cannot write the games");
        urls.append(QUrl::fromLocalFile(path));
    }
    QDir::setCurrent(root.path());
    QMimeData data;
    data.setUrls(urls);

    SystemPlatform platform;
    Form1 form(platform);
    form.show();
    BareTarget bare;
    bare.setAcceptDrops(true);
    bare.show();

    double entering = 0;
    double bareEntering = 0;
    auto* gameList = form.findChild<QListWidget*>(QStringLiteral("File1"));
    const QList<double> ours = moves(*gameList->viewport(), data, &entering);
    const QList<double> baseline = moves(bare, data, &bareEntering);
    std::printf("one drag move with 100,000 games: %.1f us, a bare widget's %.1f us, ratio %.2f "
                "(goal <= 1 ms; the drag's entry, which reads them once, %.0f ms)\n",
                median(ours) * 1000, median(baseline) * 1000, median(ours) / median(baseline),
                entering);
    return 0;
}
