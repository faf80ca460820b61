#include "Send.h"

#include "card/Card.h"
#include "platform/Platform.h"
#include "selection/FolderList.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// What the box shows of a failed run's output.
constexpr int ShownLines = 10;
// How often a run's new output is passed on while we wait for it.
constexpr int PassOnMilliseconds = 100;

// Runs still going when the program ends. They are never destroyed: destroying a QProcess
// kills its run, and a transfer cut off halfway leaves the card half-written.
std::vector<QProcess*>& abandonedRuns()
{
    static auto* runs = new std::vector<QProcess*>; // outlives every destructor at exit
    return *runs;
}

void passOn(QByteArrayView bytes)
{
#ifdef Q_OS_UNIX
    // Our output may be a pipe whose reader has gone: a failed write must not end the
    // program. Qt ignores the signal as well for its own pipes and gives the programs it
    // starts the default back.
    static const bool ignoringBrokenPipes = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    Q_UNUSED(ignoringBrokenPipes);
#endif
    std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Reads what the run has added to its output file since the last call, passes it on and
// keeps its end.
void readOn(QFile& output, OutputTail& tail)
{
    char buffer[65536];
    qint64 got = 0;
    while ((got = output.read(buffer, sizeof buffer)) > 0) {
        passOn({buffer, got});
        tail.append({buffer, got});
    }
}

} // namespace

Send::Send(const Controls& controls, Platform& platform, std::function<QString()> programFolder)
    : controls_(controls), platform_(platform), programFolder_(std::move(programFolder))
{
}

void Send::offerSend()
{
    if (!sending_)
        controls_.sendButton->setEnabled(true);
}

void Send::letGo()
{
    lettingGo_ = true;
    if (wait_)
        wait_->quit();
}

// Waits for the run in a local event loop, so that the window stays usable and a modal box
// opened meanwhile holds the send until it is closed.
RunAttempt Send::runAndWait(const QString& program, const QStringList& arguments,
                            const QString& folder)
{
    auto run = std::make_unique<QProcess>();
    run->setProgram(program);
    run->setArguments(arguments);
    run->setWorkingDirectory(folder);
    run->setStandardInputFile(QProcess::nullDevice());
    // The run writes to a file, never to a pipe of ours: a run left to finish alone writes
    // on after we have gone, and a pipe without its reader would end it with SIGPIPE.
    QTemporaryFile output(QDir::tempPath() + QStringLiteral("/dorvel-transfer-XXXXXX.log"));
    const bool toFile = output.open();
    if (toFile) {
        run->setProcessChannelMode(QProcess::MergedChannels);
        run->setStandardOutputFile(output.fileName(), QIODevice::Append);
    } else {
        run->setProcessChannelMode(QProcess::ForwardedChannels);
    }
    platform_.prepareTransferRun(*run);

    QEventLoop wait;
    QObject::connect(run.get(), &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(this, &QObject::destroyed, &wait, &QEventLoop::quit);
    run->start();
    if (!run->waitForStarted(-1))
        return {RunAttempt::NotStarted, {}};
    // The run holds the file open by itself now; we read on through our own handle. Without
    // its name nothing is left behind at our exit, whenever the run ends. (Windows keeps the
    // name of an open file; the temporary then removes it when we are done.)
    if (toFile && QFile::remove(output.fileName()))
        output.setAutoRemove(false);

    OutputTail tail;
    QTimer passOnTimer;
    if (toFile) {
        passOnTimer.callOnTimeout([&] { readOn(output, tail); });
        passOnTimer.start(PassOnMilliseconds);
    }
    const QPointer<Send> self(this);
    wait_ = &wait;
    wait.exec();
    if (self)
        wait_ = nullptr;

    if (toFile)
        readOn(output, tail);
    // The wait also ends when the window goes away; the run then goes on alone.
    if (!self || lettingGo_ || run->state() != QProcess::NotRunning) {
        if (run->state() != QProcess::NotRunning) {
            run->disconnect();
            abandonedRuns().push_back(run.release());
        }
        return {RunAttempt::LetGo, {}};
    }
    RunEnd end;
    end.crashed = run->exitStatus() == QProcess::CrashExit;
    end.exitStatus = run->exitCode();
    end.lastLines = tail.lastLines(ShownLines);
    return {RunAttempt::Ended, end};
}

void Send::SendImage()
{
    if (sending_)
        return;
    const QList<QListWidgetItem*> chosen = controls_.imageList->selectedItems();
    if (chosen.isEmpty())
        return;

    const QString imageName = chosen.first()->text();
    const QString programFolder = programFolder_();
    const QString program = platform_.findProgram(programFolder, TransferProgramName);
    // Both runs work where the image was chosen, even if the lists move meanwhile. A folder
    // deleted under us has no current path left; the list still shows its name.
    const QString folder = platform_.currentFolder();
    const QString shownFolder = folder.isEmpty() ? controls_.folderList->path() : folder;

    QPushButton& button = *controls_.sendButton;
    button.setEnabled(false);
    button.setText(QStringLiteral("Working"));
    sending_ = true;

    const TransferOutcome outcome = carryOut(
        planTransfer(program, folder, imageName),
        [this](const TransferPlan& plan, const TransferRun& run) {
            return runAndWait(plan.program, run.arguments, plan.folder);
        },
        shownFolder, platform_.pathIn(programFolder, TransferProgramName));
    if (outcome.letGo)
        return; // `this` may be gone

    sending_ = false;
    button.setText(QStringLiteral("Send"));
    button.setEnabled(true);

    // One box once the send is over, however many runs failed.
    const SendReport report = reportSend(outcome.failedRuns, outcome.stopped);
    if (!report.text.isEmpty())
        MessageBox::show(controls_.window, report.text, report.informative);
}
