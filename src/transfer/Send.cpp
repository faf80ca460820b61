#include "Send.h"

#include "app/MessageBox.h"
#include "platform/Platform.h"

#include <QDir>
#include <QEventLoop>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <memory>
#include <vector>

namespace {

const QString ProgramName = QStringLiteral("GBT");

// Runs still going when the program ends. They are never destroyed: destroying a QProcess
// kills its run, and a transfer cut off halfway leaves the card half-written.
std::vector<QProcess*>& abandonedRuns()
{
    static auto* runs = new std::vector<QProcess*>; // outlives every destructor at exit
    return *runs;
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
Send::Outcome Send::runAndWait(const QString& program, const QStringList& arguments,
                               const QString& folder)
{
    auto run = std::make_unique<QProcess>();
    run->setProgram(program);
    run->setArguments(arguments);
    run->setWorkingDirectory(folder);
    // The run must outlive us without a reader: let it write to our terminal, read nothing.
    run->setProcessChannelMode(QProcess::ForwardedChannels);
    run->setStandardInputFile(QProcess::nullDevice());
    platform_.prepareTransferRun(*run);

    QEventLoop wait;
    QObject::connect(run.get(), &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(this, &QObject::destroyed, &wait, &QEventLoop::quit);
    run->start();
    if (!run->waitForStarted(-1))
        return Outcome::NotStarted;
    const QPointer<Send> self(this);
    wait_ = &wait;
    wait.exec();
    if (self)
        wait_ = nullptr;

    // The wait also ends when the window goes away; the run then goes on alone.
    if (!self || lettingGo_ || run->state() != QProcess::NotRunning) {
        if (run->state() != QProcess::NotRunning) {
            run->disconnect();
            abandonedRuns().push_back(run.release());
        }
        return Outcome::LetGo;
    }
    return Outcome::Ended;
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
    const QString program = platform_.findProgram(programFolder, ProgramName);
    // Both runs work where the image was chosen, even if the lists move meanwhile.
    const QString folder = platform_.currentFolder();

    QPushButton& button = *controls_.sendButton;
    button.setEnabled(false);
    button.setText(QStringLiteral("Working"));
    sending_ = true;

    const QList<QStringList> runs = {{QStringLiteral("-e")}, {QStringLiteral("-l"), imageName}};
    for (const QStringList& arguments : runs) {
        const Outcome outcome =
            program.isEmpty() ? Outcome::NotStarted : runAndWait(program, arguments, folder);
        if (outcome == Outcome::LetGo)
            return; // `this` may be gone
        if (outcome == Outcome::NotStarted) {
            const QString shown =
                program.isEmpty() ? platform_.pathIn(programFolder, ProgramName) : program;
            MessageBox::show(controls_.window,
                             QStringLiteral("The transfer program %1 could not be started.")
                                 .arg(QDir::toNativeSeparators(shown)));
            break;
        }
    }

    sending_ = false;
    button.setText(QStringLiteral("Send"));
    button.setEnabled(true);
}
