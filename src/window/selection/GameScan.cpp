// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/selection/GameScan.h"

#include "card/Card.h"
#include "core/rom/DatCatalogue.h"
#include "core/rom/GameSpan.h"
#include "core/rom/RomText.h"
#include "core/selection/HeaderScan.h"
#include "core/selection/SizeAccounting.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "window/selection/FolderList.h"
#include "window/selection/GameList.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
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

void lowerPriority()
{
#ifdef Q_OS_LINUX
    // Linux gives one weight to every priority Qt can ask for but the idle one; a nice value
    // is what it weighs.
    static thread_local const bool yielding = setpriority(PRIO_PROCESS, gettid(), 10) == 0;
    Q_UNUSED(yielding);
#endif
}

GameScan::Finding findingOf(int row, const QString& name, const RomReport& report)
{
    const ListedVerdict verdict = listedVerdict(report);
    const bool good = report.verdict == RomVerdict::Good;
    // A tooltip that looks like markup is drawn as markup, and a title is the file's to
    // choose: "<b>BIG</b>" must read as written.
    QString details = romDetails(report);
    if (const QString note = imageNote(report.path); !note.isEmpty())
        details += QStringLiteral("\n\n") + note;
    return {row,
            name,
            Qt::convertFromPlainText(details),
            verdict.description,
            verdict.warn,
            report.fault ? -1 : report.length,
            gameSpan(report.length, report.header).alignment,
            good ? std::optional(gameTraits(*report.header)) : std::nullopt,
            report.dat};
}

// Reads and judges the rows given (all of them when `rows` is empty), in batches.
void readRows(QPromise<QList<GameScan::Finding>>& promise, const QString& folder,
              const QStringList& names, const QList<int>& rows, const QByteArray& menuArea,
              const DatCatalogue* catalogue)
{
    QList<GameScan::Finding> batch;
    const qsizetype count = rows.isEmpty() ? names.size() : rows.size();
    for (qsizetype i = 0; i < count; ++i) {
        if (promise.isCanceled())
            return;
        const int row = rows.isEmpty() ? int(i) : rows[i];
        batch.append(
            findingOf(row, names[row], scanGame(folder + names[row], menuArea, catalogue)));
        if (batch.size() == BatchSize || i + 1 == count)
            promise.addResult(std::exchange(batch, {}));
    }
}

// Unpacks each archive's game whole once every header is told, since that costs more than a
// header; only an archive that does not unpack gets a finding anew.
void unpackArchives(QPromise<QList<GameScan::Finding>>& promise, const QString& folder,
                    const QStringList& names, const QByteArray& menuArea)
{
    QList<GameScan::Finding> batch;
    for (int row = 0; row < names.size(); ++row) {
        if (promise.isCanceled())
            return;
        if (const std::optional<RomReport> fault = archiveFault(folder + names[row], menuArea))
            batch.append(findingOf(row, names[row], *fault));
        if (batch.size() == BatchSize || (row + 1 == names.size() && !batch.isEmpty()))
            promise.addResult(std::exchange(batch, {}));
    }
}

void scanFolder(QPromise<QList<GameScan::Finding>>& promise, const QString& folder,
                const QStringList& names, const QString& templatePath, const QString& programFolder,
                GameScan::SharedLookUp dumpLookUp, GameScan::SharedStop stop)
{
    lowerPriority();
    const QByteArray menuArea = readMenuArea(templatePath);
    readRows(promise, folder, names, {}, menuArea, nullptr);
    unpackArchives(promise, folder, names, menuArea);
    const std::shared_ptr<const DatCatalogue> catalogue =
        sharedCatalogue(datSourcePaths(programFolder), stop.get());
    if (!catalogue)
        return;
    const DumpLookUp who = dumpLookUpFor(*catalogue, [&] { return sumOfLengths(folder, names); });
    *dumpLookUp = who;
    if (who == DumpLookUp::Scan)
        readRows(promise, folder, names, {}, menuArea, catalogue.get());
}

void lookUpRows(QPromise<QList<GameScan::Finding>>& promise, const QString& folder,
                const QStringList& names, const QList<int>& rows, const QString& templatePath,
                const QString& programFolder, GameScan::SharedStop stop)
{
    lowerPriority();
    const std::shared_ptr<const DatCatalogue> catalogue =
        sharedCatalogue(datSourcePaths(programFolder), stop.get());
    if (!catalogue || catalogue->holdsNoGame())
        return;
    readRows(promise, folder, names, rows, readMenuArea(templatePath), catalogue.get());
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
    connect(&watcher_, &QFutureWatcherBase::resultsReadyAt, this,
            [this](int begin, int end) { apply(watcher_, begin, end); });
    connect(&demand_, &QFutureWatcherBase::resultsReadyAt, this,
            [this](int begin, int end) { apply(demand_, begin, end); });
    connect(&demand_, &QFutureWatcherBase::finished, this, &GameScan::lookUpDemanded);
    connect(controls_.gameList, &GameList::settled, this, [this] {
        if (*dumpLookUp_ == DumpLookUp::OnDemand || *dumpLookUp_ == DumpLookUp::Unknown)
            lookUp(controls_.gameList->selectedRows());
    });
    controls_.gameList->viewport()->installEventFilter(this);
}

GameScan::~GameScan()
{
    // A DAT being read stops within a part: closing never waits for the lists.
    *stop_ = true;
    for (QFutureWatcher<QList<Finding>>* watcher : {&watcher_, &demand_}) {
        watcher->disconnect(this);
        watcher->cancel();
        watcher->waitForFinished();
    }
}

void GameScan::start()
{
    watcher_.cancel();
    demand_.cancel();
    lookedUp_.clear();
    demanded_.clear();
    // Read here, once a listing: the figures weigh every selection against the menu's mode.
    menuMode_ = ::menuMode(readMenuArea(platform_.pathIn(programFolder_(), MenuTemplateName)));
    // The scan replaced may still be running: the new one gets a flag of its own.
    dumpLookUp_ = std::make_shared<std::atomic<DumpLookUp>>(DumpLookUp::Unknown);
    waiting_ = held_;
    if (!held_)
        launch();
}

void GameScan::hold()
{
    held_ = true;
}

void GameScan::letGo()
{
    held_ = false;
    if (std::exchange(waiting_, false))
        launch();
    lookUpDemanded();
}

void GameScan::lookUpDemanded()
{
    if (demanded_.isEmpty())
        return;
    QList<int> rows;
    for (const QString& name : std::exchange(demanded_, {})) {
        if (const int row = controls_.gameList->rowOf(name); row >= 0)
            rows.append(row);
    }
    lookUp(rows);
}

void GameScan::launch()
{
    // Results of the scan replaced are dropped: the watcher reports only its present future.
    const QString folder = folderPrefix(controls_.folderList->path());
    watcher_.setFuture(QtConcurrent::run(&thread_, scanFolder, folder, controls_.gameList->names(),
                                         platform_.pathIn(programFolder_(), MenuTemplateName),
                                         programFolder_(), dumpLookUp_, stop_));
}

void GameScan::lookUp(const QList<int>& rows)
{
    if (*dumpLookUp_ == DumpLookUp::Scan || *dumpLookUp_ == DumpLookUp::Nobody)
        return;
    QList<int> wanted;
    for (int row : rows) {
        if (!lookedUp_.contains(row))
            wanted.append(row);
    }
    if (wanted.isEmpty())
        return;
    const QString folder = folderPrefix(controls_.folderList->path());
    const QStringList& names = controls_.gameList->names();
    if (held_ || demand_.isRunning()) {
        for (int row : wanted)
            demanded_.append(names.value(row));
        return;
    }
    for (int row : wanted)
        lookedUp_.insert(row);
    demand_.setFuture(QtConcurrent::run(&thread_, lookUpRows, folder, names, wanted,
                                        platform_.pathIn(programFolder_(), MenuTemplateName),
                                        programFolder_(), stop_));
}

bool GameScan::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        if (const QListWidgetItem* item = controls_.gameList->itemAt(at))
            lookUp({controls_.gameList->row(item)});
    }
    return QObject::eventFilter(watched, event);
}

void GameScan::apply(const QFutureWatcher<QList<Finding>>& watcher, int begin, int end)
{
    GameList& games = *controls_.gameList;
    for (int index = begin; index < end; ++index) {
        for (const Finding& finding : watcher.resultAt(index)) {
            QListWidgetItem* item = games.item(finding.row);
            if (!item || games.names().value(finding.row) != finding.name)
                continue;
            item->setToolTip(finding.details);
            // What the icon and the tooltip tell the eye, a screen reader reads here.
            item->setData(Qt::AccessibleDescriptionRole, finding.description);
            if (finding.warn && warning_.isNull())
                warning_ = games.style()->standardIcon(QStyle::SP_MessageBoxWarning);
            item->setIcon(finding.warn ? warning_ : QIcon());
            games.setScanned(finding.row, finding.length, finding.alignment, finding.traits,
                             finding.warn);
            if (finding.dump)
                games.setDump(finding.row, *finding.dump);
        }
    }
    emit applied();
}
