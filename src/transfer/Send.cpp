// SPDX-License-Identifier: GPL-3.0-or-later
#include "Send.h"

#include "card/Card.h"
#include "platform/OutputRelay.h"
#include "platform/Platform.h"
#include "selection/FolderList.h"
#include "transfer/SendCheck.h"
#include "transfer/SendLog.h"
#include "transfer/TransferRunner.h"
#include "widgets/MessageBox.h"
#include "widgets/TextViewer.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextLayout>

namespace {

// "A few times a second": often enough to look alive, seldom enough to cost nothing.
constexpr int ProgressMilliseconds = 250;
// Of the lines the progress has room for, what the step and the newest output line may take,
// and what the line of how a send ended may.
constexpr int StepLines = 2;
constexpr int OutputLines = 4;
constexpr int EndingLines = 7;

// The text in lines that fit the label, broken inside a word too long for a line (paths are),
// at most `most` of them, the last one elided.
QString fitted(const QLabel& label, const QString& text, int most)
{
    const int width = label.width();
    QTextLayout layout(text, label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == most - 1) {
            lines.append(
                QFontMetrics(label.font())
                    .elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines.join(u'\n');
}

} // namespace

Send::Send(const Controls& controls, Platform& platform, std::function<QString()> programFolder)
    : controls_(controls), platform_(platform), programFolder_(std::move(programFolder))
{
    runner_ = std::make_unique<TransferRunner>(TransferRunner::Setup{
        RunOutput::Channels::Merged, false,
        [&platform](QProcess& process) { platform.prepareTransferRun(process); },
        [](QProcess::ProcessChannel, QByteArrayView bytes) { OutputRelay::passOn(bytes); }});
    progressTimer_.setInterval(ProgressMilliseconds);
    progressTimer_.callOnTimeout(this, &Send::showProgress);
}

Send::~Send() = default;

void Send::offerSend()
{
    if (!sending_)
        controls_.sendButton->setEnabled(true);
}

void Send::letGo()
{
    runner_->letGo();
}

void Send::sendViewShown(bool shown)
{
    inSendView_ = shown;
    if (!sending_)
        controls_.progress->clear();
    controls_.progress->setVisible(shown && !controls_.progress->text().isEmpty());
}

void Send::showText(const QString& text, int mostLines)
{
    const QString shown = fitted(*controls_.progress, text, mostLines);
    if (controls_.progress->text() != shown)
        controls_.progress->setText(shown);
    controls_.progress->setVisible(inSendView_);
}

void Send::showProgress()
{
    const QString head = fitted(*controls_.progress, capitalised(step_), StepLines) + u'\n' +
                         elapsedText(clock_.elapsed());
    const QString line = fitted(*controls_.progress, runner_->newestLine(), OutputLines);
    const QString shown = line.isEmpty() ? head : head + u'\n' + line;
    if (controls_.progress->text() != shown)
        controls_.progress->setText(shown);
    controls_.progress->setVisible(inSendView_);
}

void Send::viewLog()
{
    const QString path = sendLogPath();
    if (!QFileInfo::exists(path)) {
        MessageBox::show(controls_.window, tr("No send has been logged yet."),
                         QDir::toNativeSeparators(path));
        return;
    }
    openText(platform_, path, controls_.window);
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
    const QString imagePath = QDir(shownFolder).filePath(imageName);
    const Card card = controls_.bigCardOption->isChecked() ? Card::Mbit16 : Card::Mbit4;

    const TransferPlan plan = planTransfer(program, folder, imageName);
    const QString missingProgram = platform_.pathIn(programFolder, TransferProgramName);

    // Checked before the card is erased for it; a send that cannot start says so instead.
    QStringList findings;
    if (cannotStart(plan, shownFolder, missingProgram).isEmpty()) {
        const SendCheck check =
            checkSend(imagePath, card, platform_.findFile(programFolder, MenuTemplateName));
        if (!check.findings.isEmpty() && !MessageBox::ask(controls_.window, sendQuestion(check),
                                                          tr("Send anyway"), tr("Cancel")))
            return;
        findings = check.findings;
    }

    QPushButton& button = *controls_.sendButton;
    button.setEnabled(false);
    button.setText(tr("Working"));
    sending_ = true;
    clock_.start();
    step_.clear();
    progressTimer_.start();

    SendJournal journal(QStringLiteral("the window"), imagePath, card, findings);
    const TransferOutcome outcome = carryOut(
        plan, journal.recording([this](const TransferPlan& planned, const TransferRun& run) {
            step_ = run.step;
            showProgress();
            return runner_->run(planned, run);
        }),
        shownFolder, missingProgram);
    const std::optional<FileFault> logFault = journal.finish(outcome);
    if (outcome.letGo)
        return; // `this` may be gone

    sending_ = false;
    progressTimer_.stop();
    button.setText(tr("Send"));
    button.setEnabled(true);
    showText(sendEnding(outcome, journal.elapsed()), EndingLines);

    // One box once the send is over, however many runs failed.
    SendReport report = reportSend(outcome.failedRuns, outcome.stopped);
    if (logFault) {
        const QString unlogged =
            tr("This send could not be logged: %1").arg(logFault->informativeText());
        if (report.text.isEmpty())
            report.text = unlogged;
        else
            report.informative += QStringLiteral("\n\n") + unlogged;
    }
    if (!report.text.isEmpty())
        MessageBox::show(controls_.window, report.text, report.informative);
}
