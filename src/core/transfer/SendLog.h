// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/Card.h"
#include "core/transfer/SendOrder.h"
#include "core/transfer/SendReport.h"
#include "core/transfer/TransferPlan.h"
#include "platform/FileFault.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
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
    QString ending; // how it ended
};

// How a run ended, as the log tells it: "with exit status 0", "crashed".
QString runEndingText(const RunAttempt& attempt);

QString sendRecordText(const SendRecord& record);
// The record in two parts, the head written as the send starts and the rest as it ends, so
// that a sender that dies between them leaves its send in the log all the same.
QString sendRecordHead(const SendRecord& record);
QString sendRecordRest(const SendRecord& record);

// $XDG_STATE_HOME/vexo-dorvel/send.log, by default under ~/.local/state.
QString sendLogPath();

// Past this the log is moved to "send.log.1", replacing the one there, and begins anew.
inline constexpr qint64 SendLogBound = 1024 * 1024;

// Adds the text to the log in one write, so that two sends at once do not mix their records.
// Anything but a regular file at the log's path, or at its predecessor's, is refused without
// waiting on it.
std::optional<FileFault> appendToSendLog(const QString& logPath, const QString& text);

// Keeps the record of one send as it goes.
class SendJournal
{
public:
    explicit SendJournal(const SendOrder& order);

    // The runner, keeping the record of each run it runs.
    Runner recording(Runner runner);

    qint64 elapsed() const { return clock_.elapsed(); }

    // Writes the head of the record as the send starts; the fault when it could not.
    std::optional<FileFault> writeHead(const QString& logPath);
    // Writes the rest of the record, or the whole where its head could not be written, with
    // how the send ended; the fault when the log could not be written.
    std::optional<FileFault> finish(const TransferOutcome& outcome, const QString& logPath);

private:
    SendRecord record_;
    bool begun_ = false;
    qint64 logSizeAfterHead_ = -1;
    QElapsedTimer clock_;
};
