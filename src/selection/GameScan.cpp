#include "GameScan.h"

#include "card/Card.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "rom/RomText.h"
#include "selection/FolderList.h"
#include "selection/GameList.h"

#include <QApplication>
#include <QStyle>
#include <QTextDocument>
#include <QtConcurrent>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// Findings travel to the window in batches: few enough to keep the queue short, small enough
// that applying one never stalls the window.
constexpr int BatchSize = 256;

void scanFolder(QPromise<QList<GameScan::Finding>>& promise, const QString& folder,
                const QStringList& names, const QString& templatePath)
{
#ifdef Q_OS_LINUX
    // Linux gives one weight to every priority Qt can ask for but the idle one; a nice value
    // is what it weighs.
    static thread_local const bool yielding = setpriority(PRIO_PROCESS, gettid(), 10) == 0;
    Q_UNUSED(yielding);
#endif
    const QByteArray menuArea = readMenuArea(templatePath);
    QList<GameScan::Finding> batch;
    for (int row = 0; row < names.size(); ++row) {
        if (promise.isCanceled())
            return;
        const RomReport report = readRom(folder + names[row], menuArea);
        // A tooltip that looks like markup is drawn as markup, and a title is the file's to
        // choose: "<b>BIG</b>" must read as written.
        batch.append({row, names[row], Qt::convertFromPlainText(romDetails(report)),
                      isSerious(report.verdict)});
        if (batch.size() == BatchSize || row + 1 == names.size())
            promise.addResult(std::exchange(batch, {}));
    }
}

} // namespace

GameScan::GameScan(const Controls& controls, const Platform& platform,
                   std::function<QString()> programFolder)
    : controls_(controls), platform_(platform), programFolder_(std::move(programFolder))
{
    // One thread, kept behind the window's: the window must stay smooth on a busy machine,
    // and each scan replaces the one before.
    thread_.setMaxThreadCount(1);
    thread_.setThreadPriority(QThread::LowPriority);
    connect(controls_.gameList, &GameList::refilled, this, &GameScan::start);
    connect(&watcher_, &QFutureWatcherBase::resultsReadyAt, this, &GameScan::apply);
}

GameScan::~GameScan()
{
    watcher_.disconnect(this);
    watcher_.cancel();
    watcher_.waitForFinished();
}

void GameScan::start()
{
    watcher_.cancel();
    // Results of the scan replaced are dropped: the watcher reports only its present future.
    watcher_.setFuture(QtConcurrent::run(
        &thread_, scanFolder, folderPrefix(controls_.folderList->path()),
        controls_.gameList->names(), platform_.pathIn(programFolder_(), MenuTemplateName)));
}

void GameScan::apply(int begin, int end)
{
    GameList& games = *controls_.gameList;
    const QIcon warning = games.style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (int index = begin; index < end; ++index) {
        for (const Finding& finding : watcher_.resultAt(index)) {
            QListWidgetItem* item = games.item(finding.row);
            if (!item || item->text() != finding.name)
                continue;
            item->setToolTip(finding.details);
            if (finding.warn)
                item->setIcon(warning);
        }
    }
}
