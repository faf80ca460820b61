// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/SendProcedure.h"

#include "core/transfer/Sender.h"
#include "platform/ProcessStart.h"
#include "platform/StopSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(SendProcedure)
};

// How long the sender may take to say its last word once it has told how the send ended, and
// to take our last word once we leave.
constexpr int SettleMilliseconds = 5000;

} // namespace

SendProcedure::SendProcedure(QObject* parent) : QObject(parent) {}

SendProcedure::~SendProcedure()
{
    if (sender_)
        letGo(QString());
}

void SendProcedure::letGo(const QString& why)
{
    if (!sender_)
        return;
    // Destroying it would end the sender: it is let go instead, and lives as long as we do.
    QProcess* const sender = std::exchange(sender_, nullptr);
    sender->disconnect();
    if (!why.isEmpty()) {
        sender->write(SendEvent::frame(SendEvent::Leaving, why.toUtf8()));
        sender->waitForBytesWritten(SettleMilliseconds);
    }
    sender->closeWriteChannel();
    sender->closeReadChannel(QProcess::StandardOutput);
    imageBeingSent_.clear();
    if (wait_)
        wait_->quit();
}

void SendProcedure::leaveSoon(const QString& why, int milliseconds)
{
    if (!sender_)
        return;
    sender_->write(SendEvent::frame(SendEvent::Leaving, why.toUtf8()));
    leaving_.setSingleShot(true);
    leaving_.callOnTimeout(
        this, [this] { letGo(QString()); }, Qt::SingleShotConnection);
    leaving_.start(milliseconds);
}

void SendProcedure::stopTransfer()
{
    leaving_.stop(); // the send's end is to be told
    if (sender_)
        sender_->write(SendEvent::frame(SendEvent::Stop, {}));
}

SendOrder SendProcedure::orderFor(const Request& request)
{
    SendOrder order;
    order.from = request.from;
    order.who = request.who;
    order.imagePath = QFileInfo(request.imagePath).absoluteFilePath();
    order.card = request.card;
    order.plan =
        planTransfer(request.program, request.folder, QFileInfo(request.imagePath).fileName());
    order.shownFolder = request.shownFolder;
    order.missingProgram = request.missingProgram;
    order.channels = request.channels;
    order.logPath = request.logPath;
    // What the check reads is what is loaded: the image is taken in before it, and held
    // against that again once the question, which may stay open a while, has its answer.
    order.print = fingerprint(order.imagePath);
    return order;
}

QProcess* SendProcedure::startSender(const Request& request, SendOrder& order, Result& result)
{
    auto* sender = new QProcess;
    sender->setProgram(QCoreApplication::applicationFilePath());
    sender->setArguments({QString::fromLatin1(Sender::Argument)});
    sender->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const long long input = request.forwardInput ? copyOfStandardInput() : -1;
    order.input = qintptr(input);
    // A session of its own: a terminal's Ctrl+C and hang-up reach us, never the sender or the
    // transfer program it runs.
    startInOwnSession(*sender, input);
    sender->start();
    const bool started = sender->waitForStarted(-1);
    closeDescriptor(input);
    if (!started) {
        result.kind = Result::Ended;
        result.end.outcome.stopped =
            Text::tr("The send could not be started: %1").arg(sender->errorString());
        delete sender;
        return nullptr;
    }
    sender->write(SendEvent::frame(SendEvent::Order, SendEvent::encode(order)));
    return sender;
}

// What is known of a send whose sender ended without telling how the send did.
TransferOutcome SendProcedure::outcomeWithoutWord(const Watching& watching, QProcess& sender)
{
    TransferOutcome outcome;
    outcome.card = watching.card;
    const QString how =
        sender.exitStatus() == QProcess::CrashExit
            ? Text::tr("the sender crashed")
            : Text::tr("the sender ended with exit status %1").arg(sender.exitCode());
    // The transfer program writes where nobody need read: a run under way goes on alone.
    if (watching.runUnderWay >= 0 && watching.load)
        outcome.stopped = Text::tr("The send ended without a word on how it went: %1 during the "
                                   "load, which goes on alone.")
                              .arg(how);
    else if (watching.runUnderWay >= 0)
        outcome.stopped = Text::tr("The send ended without a word on how it went: %1 during the "
                                   "erase, which goes on alone; no load follows.")
                              .arg(how);
    else
        outcome.stopped = Text::tr("The send ended without a word on how it went: %1.").arg(how);
    return outcome;
}

SendProcedure::Result SendProcedure::send(const Request& request, const Watch& watch)
{
    Result result;
    if (sender_)
        return result;
    SendOrder order = orderFor(request);
    QProcess* const sender = startSender(request, order, result);
    if (!sender)
        return result;
    sender_ = sender;
    imageBeingSent_ = order.imagePath;
    QElapsedTimer clock;
    clock.start();

    QEventLoop wait;
    wait_ = &wait;
    const QPointer<SendProcedure> self(this);
    Watching watching;
    SendEvent::Reader reader;
    const auto readEvents = [&] {
        reader.append(sender->readAllStandardOutput());
        while (const auto frame = reader.next()) {
            const auto& [kind, payload] = *frame;
            if (kind == SendEvent::Locked) {
                watching.locked = true;
                wait.quit();
            } else if (kind == SendEvent::RunStarted) {
                watching.runUnderWay = payload.toInt();
                if (watching.runUnderWay >= 0 && watching.runUnderWay < order.plan.runs.size()) {
                    const TransferRun& run = order.plan.runs[watching.runUnderWay];
                    watching.load = isLoad(run);
                    watching.card = cardDuring(run.kind, watching.card);
                    if (watch.runStarted)
                        watch.runStarted(run);
                }
            } else if (kind == SendEvent::Output) {
                if (const auto output = SendEvent::decodeOutput(payload); output && watch.output)
                    watch.output(output->first, output->second);
            } else if (kind == SendEvent::RunEnded) {
                const auto ended = SendEvent::decodeRunEnded(payload);
                if (ended && ended->first >= 0 && ended->first < order.plan.runs.size()) {
                    const TransferRun& run = order.plan.runs[ended->first];
                    watching.card = cardAfter(run.kind, ended->second.end, watching.card);
                    if (watch.runEnded)
                        watch.runEnded(run, ended->second);
                }
                watching.runUnderWay = -1;
                ++watching.runsEnded;
                wait.quit();
            } else if (kind == SendEvent::Ended) {
                watching.end = SendEvent::decodeEnd(payload);
                wait.quit();
            }
            if (!self || sender_ != sender)
                return; // the watch was given up from within
        }
        if (reader.broken()) {
            watching.unreadable = true;
            letGo(Text::tr("its events could not be read"));
        }
    };
    connect(sender, &QProcess::readyReadStandardOutput, &wait, readEvents);
    connect(sender, &QProcess::finished, &wait, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &wait, &QEventLoop::quit);
    // Told to end, we give up the watch; the send goes on alone.
    StopSignals stops;
    int stoppedBy = 0;
    connect(&stops, &StopSignals::received, &wait, [&](int signal) {
        stoppedBy = signal;
        if (watch.stopAsked && watch.stopAsked(signal))
            return;
        letGo(Text::tr("%1 was stopped by %2").arg(request.who, StopSignals::name(signal)));
    });
    const auto watched = [&] {
        return self && sender_ == sender && !watching.end &&
               sender->state() != QProcess::NotRunning;
    };

    // The card is ours before the check asks: a second send is refused before anything.
    while (watched() && !watching.locked)
        wait.exec();
    if (watched()) {
        const std::optional<Result> declined = askBeforeTheErase(request, order, watch);
        if (declined) {
            sender->write(SendEvent::frame(SendEvent::Withdraw, {}));
            sender->closeWriteChannel();
            sender->waitForFinished(SettleMilliseconds);
            if (self)
                wait_ = nullptr;
            sender_ = nullptr;
            imageBeingSent_.clear();
            if (sender->state() == QProcess::NotRunning)
                delete sender;
            else
                sender->disconnect();
            return *declined;
        }
        if (self && sender_ == sender)
            sender->write(SendEvent::frame(SendEvent::Findings, SendEvent::encode(order.findings)) +
                          SendEvent::frame(SendEvent::GoOn, {}));
    }
    // The wait for a run ends before the next may start: a box opened meanwhile holds it.
    for (int allowed = 0; watched(); ++allowed) {
        wait.exec();
        if (!watched() || watching.runsEnded <= allowed)
            break;
        sender->write(SendEvent::frame(SendEvent::GoOn, {}));
    }
    if (self) {
        wait_ = nullptr;
        leaving_.stop();
    }
    if (watching.unreadable) {
        // Nothing more can be known of the send here; the sender still logs how it ends.
        result.kind = Result::Ended;
        result.end.outcome.stopped = Text::tr("The send's events could not be read, so it goes on "
                                              "unwatched; the send log tells how it ends.");
        result.end.outcome.card = watching.card;
        result.end.milliseconds = clock.elapsed();
        return result;
    }
    if (!self || sender_ != sender) {
        result.kind = Result::LeftAlone;
        result.stoppedBy = stoppedBy;
        result.runUnderWay = watching.runUnderWay;
        result.runsEnded = watching.runsEnded;
        return result;
    }
    if (!watching.end) {
        // Whatever it left unread, then why it said nothing more.
        sender->waitForFinished(SettleMilliseconds);
        readEvents();
    }
    sender_ = nullptr;
    imageBeingSent_.clear();
    result.kind = Result::Ended;
    if (watching.end) {
        result.end = *watching.end;
    } else {
        result.end.outcome = outcomeWithoutWord(watching, *sender);
        result.end.milliseconds = clock.elapsed();
    }
    sender->waitForFinished(SettleMilliseconds);
    if (sender->state() == QProcess::NotRunning)
        delete sender;
    else
        sender->disconnect(); // it may yet be writing the log: never killed
    return result;
}

std::optional<SendProcedure::Result>
SendProcedure::askBeforeTheErase(const Request& request, SendOrder& order, const Watch& watch)
{
    // A send that cannot start says so at once, without a check; the sender logs it.
    if (!cannotStart(order.plan, order.shownFolder, order.missingProgram).isEmpty())
        return std::nullopt;
    const SendCheck check = checkSend(request.imagePath, request.card, request.templatePath);
    if (!check.findings.isEmpty()) {
        if (!(watch.sendAnyway && watch.sendAnyway(check)))
            return Result{};
        if (const QString changed = changedSince(order.print, order.imagePath);
            !changed.isEmpty()) {
            Result result;
            result.kind = Result::Ended;
            result.end.outcome.stopped =
                Text::tr("%1 was changed while the question was open, so nothing was sent.")
                    .arg(QDir::toNativeSeparators(order.imagePath));
            return result;
        }
    }
    order.findings = check.findings;
    return std::nullopt;
}
