// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/Sender.h"

#include "core/transfer/CardLock.h"
#include "core/transfer/SendLog.h"
#include "core/transfer/SendOrder.h"
#include "core/transfer/TransferRunner.h"
#include "platform/ProcessStart.h"
#include "platform/SafeFiles.h"
#include "platform/StopSignals.h"
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(Sender)
};

// Output the one who watches has not read yet, past which more is dropped: a second or so of
// a chatty transfer program. Events are never dropped.
constexpr qsizetype MostWaiting = 1 << 20;

QString leftBlankNotePath(const QString& logPath)
{
    return QFileInfo(logPath).dir().filePath(QStringLiteral("card-left-blank"));
}

qsizetype readInput(char* data, qsizetype most)
{
    return qsizetype(readStandardInput(data, most));
}

// Where the events go: our standard output as we were started, moved away from descriptor 1
// where we can, so that nothing a program we start writes there can mix with them.
int eventOutput = 1;

// False once nobody reads.
bool writeOutput(const QByteArray& bytes)
{
    return writeAllTo(eventOutput, bytes.constData(), bytes.size());
}

// Writes the events to our standard output from a thread of its own, so that one who watches
// but does not read holds up neither us nor the transfer program behind us.
class EventRelay
{
public:
    EventRelay()
    {
        std::thread([this] { writeOn(); }).detach(); // may sit in a write when we end
    }

    void send(SendEvent::Kind kind, const QByteArray& payload, bool mayDrop = false)
    {
        {
            const std::lock_guard lock(mutex_);
            if (gone_)
                return;
            if (mayDrop && waiting_ + payload.size() > MostWaiting) {
                dropped_ += payload.size();
                return;
            }
            if (dropped_ > 0) {
                queue(SendEvent::Output,
                      SendEvent::encode(QProcess::StandardOutput,
                                        '\n' +
                                            Text::tr("[%1 bytes of output dropped: they were "
                                                     "not read fast enough]")
                                                .arg(dropped_)
                                                .toLocal8Bit() +
                                            '\n'));
                dropped_ = 0;
            }
            queue(kind, payload);
        }
        wake_.notify_one();
    }

    // Waits until what was sent has been written, or `milliseconds` have passed.
    void settle(int milliseconds)
    {
        std::unique_lock lock(mutex_);
        written_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                          [this] { return gone_ || (frames_.empty() && !writing_); });
    }

private:
    void queue(SendEvent::Kind kind, const QByteArray& payload)
    {
        frames_.push_back(SendEvent::frame(kind, payload));
        waiting_ += frames_.back().size();
    }

    void writeOn()
    {
        for (;;) {
            QByteArray bytes;
            {
                std::unique_lock lock(mutex_);
                writing_ = false;
                written_.notify_all();
                wake_.wait(lock, [this] { return !frames_.empty(); });
                bytes = std::move(frames_.front());
                frames_.pop_front();
                waiting_ -= bytes.size();
                writing_ = true;
            }
            if (!writeOutput(bytes)) {
                const std::lock_guard lock(mutex_);
                gone_ = true;
                frames_.clear();
                writing_ = false;
                written_.notify_all();
                return;
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::deque<QByteArray> frames_;
    qsizetype waiting_ = 0;
    qint64 dropped_ = 0;
    bool writing_ = false;
    std::atomic<bool> gone_ = false;
};

// Reads the order, the first frame of our standard input; what came behind it stays in
// `reader`.
std::optional<SendOrder> readOrder(SendEvent::Reader& reader)
{
    char buffer[65536];
    for (;;) {
        if (const auto frame = reader.next()) {
            if (frame->first != SendEvent::Order)
                return std::nullopt;
            return SendEvent::decodeOrder(frame->second);
        }
        if (reader.broken())
            return std::nullopt;
        const qsizetype got = readInput(buffer, sizeof buffer);
        if (got <= 0)
            return std::nullopt;
        reader.append(QByteArrayView(buffer, got));
    }
}

// Why the one who asked stopped watching, once it has: it says so on our standard input
// before it goes, or that input ends when it goes away without a word.
class Watcher
{
public:
    // `reader` holds what came behind the order.
    Watcher(QString who, SendEvent::Reader reader) : who_(std::move(who))
    {
        std::thread([this, reader = std::move(reader)]() mutable {
            QString why;
            const auto take = [&] {
                while (const auto frame = reader.next()) {
                    if (frame->first == SendEvent::Leaving) {
                        // Told at once: one who leaves may yet stay a while to stop the run.
                        why = QString::fromUtf8(frame->second);
                        leave(why);
                    } else if (frame->first == SendEvent::Findings) {
                        const std::lock_guard lock(mutex_);
                        findings_ = SendEvent::decodeFindings(frame->second)
                                        .value_or(QStringList{QStringLiteral("?")});
                    } else if (frame->first == SendEvent::Withdraw) {
                        withdrawn_ = true;
                        leave(QStringLiteral("withdrawn"));
                    } else if (frame->first == SendEvent::Stop) {
                        stopWanted_ = true;
                    } else if (frame->first == SendEvent::GoOn) {
                        {
                            const std::lock_guard lock(mutex_);
                            ++goOns_;
                        }
                        changed_.notify_all();
                    }
                }
            };
            take();
            char buffer[4096];
            for (qsizetype got; (got = readInput(buffer, sizeof buffer)) > 0;) {
                reader.append(QByteArrayView(buffer, got));
                take();
            }
            leave(why); // never destroyed before the program ends, so this finds it
        }).detach();
    }

    void leave(const QString& why)
    {
        {
            const std::lock_guard lock(mutex_);
            if (why_.isEmpty())
                why_ = why.isEmpty() ? wentAwayText(who_) : why;
        }
        changed_.notify_all();
    }
    // Why it stopped watching; empty while it watches.
    QString why() const
    {
        const std::lock_guard lock(mutex_);
        return why_;
    }
    // The send was not wanted after all: nothing ran, nothing is logged.
    bool withdrawn() const { return withdrawn_; }
    // The transfer program under way is to be ended, and no other run started.
    bool stopWanted() const { return stopWanted_; }
    QStringList findings() const
    {
        const std::lock_guard lock(mutex_);
        return findings_;
    }

    // Waits until the one who watches lets the next run start (the first at once, each other
    // as its own wait for the last one ends), or it stops watching; false then. A stop signal
    // comes as an event, so events are handled meanwhile; the word from the reading thread
    // comes without one: a queued call's wake-up was seen to be missed on Windows, and the
    // send never began.
    bool waitForGoOn()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!why_.isEmpty())
                return false;
            if (goOns_ > 0) {
                --goOns_;
                return true;
            }
            lock.unlock();
            QCoreApplication::processEvents();
            lock.lock();
            changed_.wait_for(lock, std::chrono::milliseconds(50),
                              [this] { return goOns_ > 0 || !why_.isEmpty(); });
        }
    }

private:
    QString who_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    QString why_;
    int goOns_ = 0;
    QStringList findings_;
    std::atomic<bool> withdrawn_ = false;
    std::atomic<bool> stopWanted_ = false;
};

} // namespace

namespace Sender {

bool isAsked(int argc, char* argv[])
{
    return argc == 2 && std::strcmp(argv[1], Argument) == 0;
}

int run(int argc, char* argv[])
{
    ensureStandardDescriptors();
    // A watcher that went away must not end us halfway through a transfer, and nothing a
    // program we start writes to descriptor 1 can mix with the events.
    eventOutput = prepareSenderStreams();
    QCoreApplication application(argc, argv);
    const Translations translations;
    SendEvent::Reader input;
    std::optional<SendOrder> order = readOrder(input);
    if (!order) {
        std::fprintf(stderr, "%s: %s\n", argv[0],
                     qPrintable(Text::tr("this starts a send for the window or dorvel-cli, "
                                         "which hand it what to send")));
        return 2;
    }
    // The runs are handed what they read as their standard input, and nothing more.
    keepFromChildren(order->input);
    // Neither is ever destroyed: their threads may sit in a read or a write when we end.
    EventRelay& events = *new EventRelay;
    auto* watcher = new Watcher(order->who, std::move(input));
    // Told to end, we go on as when the one who watches goes: the run under way finishes.
    StopSignals stops;
    QObject::connect(&stops, &StopSignals::received, &stops, [watcher](int signal) {
        watcher->leave(Text::tr("the send was told to stop by %1").arg(StopSignals::name(signal)));
    });
    const auto unwatched = [&] {
        QCoreApplication::processEvents();
        return watcher->why();
    };
    const auto ended = [&](const SendEnd& end) {
        events.send(SendEvent::Ended, SendEvent::encode(end));
        events.settle(2000);
        return 0;
    };

    // One send per card: the check asks only once the card is ours, and it stays ours until
    // this send is in the log.
    std::optional<CardLock> card;
    if (!order->plan.program.isEmpty()) {
        card.emplace(order->logPath, order->plan.program);
        if (!card->tryLock()) {
            SendJournal journal(*order);
            SendEnd end;
            end.outcome.stopped = card->busyText();
            end.milliseconds = journal.elapsed();
            end.logFault = journal.finish(end.outcome, order->logPath);
            return ended(end);
        }
    }
    events.send(SendEvent::Locked, {});
    // The check's findings, then the first word to go on; or the send is withdrawn.
    const bool goOn = watcher->waitForGoOn();
    if (!goOn && watcher->withdrawn())
        return ended({});
    order->findings = watcher->findings();
    QFile::remove(leftBlankNotePath(order->logPath)); // this send says what the card holds

    SendJournal journal(*order);
    std::optional<FileFault> headFault = journal.writeHead(order->logPath);
    SendUnderWay underWay{order->imagePath, order->from, QDateTime::currentDateTime(), {}};
    if (card)
        card->record(underWay);
    TransferRunner runner({order->channels, order->input,
                           [&](QProcess::ProcessChannel channel, QByteArrayView bytes) {
                               events.send(SendEvent::Output, SendEvent::encode(channel, bytes),
                                           true);
                           },
                           [&](qint64 pid) {
                               underWay.runs.last().pid = pid;
                               if (card)
                                   card->record(underWay);
                           },
                           [watcher] { return watcher->stopWanted(); }});
    const TransferRun* lastRun = nullptr; // the run that ended last
    bool lastWatched = true;              // the one who asked still watched when it ended
    const auto stoppedText = [&](const QString& during) {
        return Text::tr("the transfer program was stopped by %1 %2").arg(order->who, during);
    };
    const auto duringText = [](const TransferRun& run) {
        switch (run.kind) {
        case RunKind::Erase:
            return Text::tr("during the erase");
        case RunKind::Load:
            return Text::tr("during the load");
        case RunKind::Verify:
            break;
        }
        return Text::tr("while %1").arg(run.step);
    };
    QString stopped; // why a run was ended on purpose
    const auto mayStart = [&](const TransferRun& run) -> QString {
        if (watcher->stopWanted())
            return stopped.isEmpty() ? stoppedText(Text::tr("before it ran")) : stopped;
        if (!lastRun) {
            // The first run goes on with the word already given; one gone before that is told
            // above.
            if (!goOn)
                return Text::tr("%1 before the erase, so nothing was run").arg(watcher->why());
            return {};
        }
        if (!watcher->waitForGoOn()) {
            if (lastRun->kind == RunKind::Erase && run.kind == RunKind::Load)
                return (lastWatched ? Text::tr("%1 after the erase, so the load did not follow")
                                    : Text::tr("%1 during the erase, so the load did not follow"))
                    .arg(watcher->why());
            return (lastWatched ? Text::tr("%1 after %2, so %3 did not follow")
                                : Text::tr("%1 while %2, so %3 did not follow"))
                .arg(watcher->why(), lastRun->step, run.step);
        }
        // What reads the image reads the one that was checked.
        if (run.kind != RunKind::Erase)
            return changedSince(order->print, order->imagePath);
        return {};
    };
    TransferOutcome outcome = carryOut(
        order->plan, journal.recording([&](const TransferPlan& plan, const TransferRun& run) {
            const int index = int(plan.runs.indexOf(run));
            underWay.runs.append({run.step, isLoad(run), QDateTime::currentDateTime(), 0, {}});
            if (card)
                card->record(underWay);
            events.send(SendEvent::RunStarted, QByteArray::number(index));
            const RunAttempt attempt = runner.run(plan, run);
            lastRun = &run;
            lastWatched = unwatched().isEmpty();
            if (watcher->stopWanted() && stopped.isEmpty())
                stopped = stoppedText(duringText(run));
            underWay.runs.last().ending = runEndingText(attempt);
            if (card)
                card->record(underWay);
            events.send(SendEvent::RunEnded, SendEvent::encode(index, attempt));
            return attempt;
        }),
        order->shownFolder, order->missingProgram, mayStart);
    if (outcome.stopped.isEmpty() && !stopped.isEmpty())
        outcome.stopped = stopped;
    if (outcome.card == CardState::Loaded || outcome.card == CardState::PartlyLoaded)
        outcome.unwatched = unwatched();

    SendEnd end;
    end.outcome = outcome;
    end.milliseconds = journal.elapsed();
    end.logFault = journal.finish(outcome, order->logPath);
    if (!end.logFault)
        end.logFault = headFault;
    if (outcome.card == CardState::Erased && !unwatched().isEmpty()) {
        OutputFile note;
        const QByteArray text = QDir::toNativeSeparators(order->imagePath).toUtf8();
        if (note.open(leftBlankNotePath(order->logPath)) && note.write(text, text.size()))
            note.commit(OutputFile::Flush::Skip);
    }
    if (card)
        card->clear();
    return ended(end);
}

} // namespace Sender

std::optional<QString> takeLeftBlankNote(const QString& logPath)
{
    const QString path = leftBlankNotePath(logPath);
    InputFile note;
    if (!note.open(path))
        return std::nullopt;
    QByteArray image(qMin<qint64>(note.size(), 64 * 1024), Qt::Uninitialized);
    const bool read = note.read(image.data(), image.size());
    QFile::remove(path);
    if (!read)
        return std::nullopt;
    return Text::tr("The last send of %1 was cut off after the erase: the card holds nothing "
                    "now. Send again.")
        .arg(QString::fromUtf8(image));
}
