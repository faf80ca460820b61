// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/transfer/Send.h"

#include "card/Card.h"
#include "core/transfer/SendCheck.h"
#include "core/transfer/SendLog.h"
#include "core/transfer/SendProcedure.h"
#include "platform/FileNames.h"
#include "platform/OutputRelay.h"
#include "platform/Platform.h"
#include "window/selection/FolderList.h"
#include "window/widgets/MessageBox.h"
#include "window/widgets/TextViewer.h"

#include <QAbstractButton>
#include <QCoreApplication>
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
    : controls_(controls), platform_(platform), programFolder_(std::move(programFolder)),
      procedure_(new SendProcedure(this))
{
    progressTimer_.setInterval(ProgressMilliseconds);
    progressTimer_.callOnTimeout(this, &Send::showProgress);
}

Send::~Send() = default;

bool Send::isSending() const
{
    return procedure_->isSending();
}

QString Send::imageBeingSent() const
{
    return procedure_->imageBeingSent();
}

void Send::offerSend()
{
    if (!isSending())
        controls_.sendButton->setEnabled(true);
}

void Send::stopTransfer()
{
    procedure_->stopTransfer();
}

void Send::letGo()
{
    procedure_->letGo(windowClosedText());
}

void Send::sendViewShown(bool shown)
{
    inSendView_ = shown;
    if (!isSending())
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
    const QString line = fitted(*controls_.progress, tail_.lastLines(1).value(0), OutputLines);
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
    // The newest send is the one asked about.
    openText(platform_, path, controls_.window, ShownFrom::End);
}

void Send::SendImage()
{
    if (isSending())
        return;
    const QList<QListWidgetItem*> chosen = controls_.imageList->selectedItems();
    if (chosen.isEmpty()) {
        // A press that does nothing, without a word, looks like a tool that hangs.
        emit notice(tr("No image is chosen: choose the image to send in the list, then press "
                       "Send."));
        return;
    }

    const QString imageName = chosen.first()->text();
    const QString programFolder = programFolder_();
    // Both runs work where the image was chosen, even if the lists move meanwhile. A folder
    // deleted under us has no current path left; the list still shows its name.
    const QString folder = platform_.currentFolder();
    const QString shownFolder = folder.isEmpty() ? controls_.folderList->path() : folder;
    const Card card = controls_.bigCardOption->isChecked() ? Card::Mbit16 : Card::Mbit4;

    QPushButton& button = *controls_.sendButton;
    SendProcedure::Watch watch;
    watch.sendAnyway = [this](const SendCheck& check) {
        return MessageBox::ask(controls_.window, sendQuestion(check), tr("Send anyway"),
                               tr("Cancel"));
    };
    // "Working" and the time are the transfer program's: while the check asks, nothing runs.
    watch.runStarted = [this, &button, imageName](const TransferRun& run) {
        if (!progressTimer_.isActive()) {
            button.setText(tr("Working"));
            clock_.start();
            progressTimer_.start();
        }
        step_ = run.step;
        tail_ = OutputTail();
        showProgress();
        emit notice(tr("Sending %1: %2").arg(imageName, run.step));
    };
    watch.output = [this](QProcess::ProcessChannel, QByteArrayView bytes) {
        tail_.append(bytes);
        OutputRelay::passOn(bytes);
    };
    // A second press must not start a second send, and what the last send said is over.
    button.setEnabled(false);
    step_.clear();
    tail_ = OutputTail();
    controls_.progress->clear();
    controls_.progress->hide();
    emit notice(tr("Checking %1 before the card is erased").arg(imageName));
    const SendProcedure::Result result = procedure_->send(
        {QStringLiteral("the window"), tr("the window"), QDir(shownFolder).filePath(imageName),
         card, platform_.findProgram(programFolder, TransferProgramName),
         platform_.pathIn(programFolder, TransferProgramName), folder, shownFolder,
         platform_.findFile(programFolder, MenuTemplateName), RunOutput::Channels::Merged, false,
         sendLogPath()},
        watch);
    if (result.kind == SendProcedure::Result::LeftAlone) {
        // Told to end by a signal, the window goes as "Close anyway" would have it go.
        if (result.stoppedBy)
            QCoreApplication::exit(128 + result.stoppedBy);
        return; // the window may be gone
    }
    progressTimer_.stop();
    button.setText(tr("Send"));
    button.setEnabled(true);
    if (result.kind == SendProcedure::Result::Declined) {
        emit notice(tr("%1 was not sent; the card is as it was.").arg(imageName));
        return;
    }

    const SendEnd& end = result.end;
    showText(sendEnding(end.outcome, end.milliseconds), EndingLines);
    const bool failed = end.outcome.failed();
    const QString time = elapsedText(end.milliseconds);
    emit this->ended(failed
                         ? tr("Sending %1 failed after %2. %3")
                               .arg(imageName, time, capitalised(cardStateText(end.outcome.card)))
                               .trimmed()
                         : tr("%1 sent to the %2 Mbit card in %3")
                               .arg(imageName, QString::number(capacityMbit(card)), time));

    // One box once the send is over, however many runs failed.
    SendReport report = reportSend(end.outcome.failedRuns, end.outcome.stopped);
    if (const QString state = cardStateText(end.outcome.card); failed && !state.isEmpty())
        report.text += u'\n' + capitalised(state) + u'.';
    if (const QString hint = cardSizeHint(
            end.outcome, fileLength(QDir(shownFolder).filePath(imageName)).value_or(0), card);
        !hint.isEmpty())
        report.text += u'\n' + hint;
    if (end.logFault) {
        const QString unlogged =
            tr("This send could not be logged: %1").arg(end.logFault->informativeText());
        if (report.text.isEmpty())
            report.text = unlogged;
        else
            report.informative += QStringLiteral("\n\n") + unlogged;
    }
    if (report.text.isEmpty())
        return;
    if (failed && !end.logFault) {
        if (MessageBox::ask(controls_.window, report.text, tr("View send log"), tr("OK"),
                            MessageBox::Default::Stop, report.informative))
            viewLog();
        return;
    }
    MessageBox::show(controls_.window, report.text, report.informative);
}
