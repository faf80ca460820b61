// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/Card.h"
#include "platform/FileFault.h"
#include "transfer/TransferPlan.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <future>
#include <optional>

// One run as the log tells it.
struct RunRecord
{
    QString step;
    QString program;
    QStringList arguments;
    QString folder;
    QDateTime started;
    qint64 milliseconds = 0;
    RunAttempt attempt;
};

// The image as it was when the send began.
struct ImagePrint
{
    std::optional<qint64> size;
    QByteArray sha256; // in hex
    QString fault;     // why it could not be read; empty when it was
};

ImagePrint printImage(const QString& imagePath);

// Why a send was left to finish alone, unless told otherwise: "the window was closed".
QString windowClosedText();

// One send as the log tells it.
struct SendRecord
{
    QDateTime when;
    QString from; // "the window", "dorvel-cli"
    QString image;
    ImagePrint print;
    Card card = Card::Mbit16;
    QStringList findings; // what the check found, and the user sent it anyway
    QList<RunRecord> runs;
    QString leftAloneWhen = windowClosedText(); // why we stopped waiting
    QString ending;                             // how it ended
};

QString sendRecordText(const SendRecord& record);

// $XDG_STATE_HOME/vexo-dorvel/send.log, by default under ~/.local/state.
QString sendLogPath();

// Past this the log is moved to "send.log.1", replacing the one there, and begins anew.
inline constexpr qint64 SendLogBound = 1024 * 1024;

// Adds the text to the log in one write, so that two sends at once do not mix their records.
std::optional<FileFault> appendToSendLog(const QString& logPath, const QString& text);

// How a send ended, in a line: "Sent in 0:12", "Failed after 0:12: …", or, for a run left to
// finish alone, "Left to finish alone after 0:12, when LEFTALONEWHEN".
QString sendEnding(const TransferOutcome& outcome, qint64 milliseconds,
                   const QString& leftAloneWhen = windowClosedText());

// "0:07", "12:30", "1:02:03".
QString elapsedText(qint64 milliseconds);

// Keeps the record of one send as it goes, for the window and dorvel-cli alike. The image's
// SHA-256 is worked out beside the first run, so that nothing holds up the erase.
class SendJournal
{
public:
    SendJournal(QString from, const QString& imagePath, Card card, QStringList findings);
    ~SendJournal();
    SendJournal(const SendJournal&) = delete;
    SendJournal& operator=(const SendJournal&) = delete;

    // The runner, keeping the record of each run it runs.
    Runner recording(Runner runner);

    qint64 elapsed() const { return clock_.elapsed(); }

    // Why a run may be left to finish alone, when not because the window was closed.
    void leftAloneWhen(const QString& why) { record_.leftAloneWhen = why; }

    // Writes the record of the send with how it ended; the fault when the log could not be
    // written.
    std::optional<FileFault> finish(const TransferOutcome& outcome,
                                    const QString& logPath = sendLogPath());

private:
    SendRecord record_;
    QElapsedTimer clock_;
    std::future<ImagePrint> print_;
};
