// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/Card.h"
#include "core/transfer/TransferPlan.h"
#include "platform/FileFault.h"
#include "platform/RunOutput.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The image as it was checked: what the log names, and what it must still be when the load
// starts.
struct ImagePrint
{
    std::optional<qint64> size;
    QDateTime modified;
    QByteArray sha256; // in hex
    QString fault;     // why it could not be read; empty when it was
};

// Reads the image through once: its size, time and SHA-256.
ImagePrint fingerprint(const QString& imagePath);

// Why the image at `imagePath` is no longer the one `checked` describes, as a report says it;
// empty when it is the same.
QString changedSince(const ImagePrint& checked, const QString& imagePath);

// What a program that asks for a send hands the sender: everything the send needs, decided.
struct SendOrder
{
    QString from; // who asked, as the log's head names it: "the window", "dorvel-cli"
    QString who;  // who asked, as the texts name it, in the user's language
    QString imagePath;
    Card card = Card::Mbit16;
    QStringList findings; // what the check found, and the user sent it anyway
    ImagePrint print;
    TransferPlan plan;
    QString shownFolder;    // names the folder in a report when it is gone
    QString missingProgram; // names the program looked for when there is none
    RunOutput::Channels channels = RunOutput::Channels::Merged;
    qintptr input = -1; // a descriptor the runs read from, handed down; else they read nothing
    QString logPath;
};

// How a send ended, as the sender tells it once it is over.
struct SendEnd
{
    TransferOutcome outcome;
    std::optional<FileFault> logFault; // why the send could not be logged
    qint64 milliseconds = 0;
};

// What the sender tells as a send goes: framed, so that output and events never mix.
namespace SendEvent {

enum Kind : quint8 {
    Order,      // the order itself, on the way in
    Leaving,    // on the way in: the one who asked stops watching, and why
    GoOn,       // on the way in: a run may start (the first at once, the next once the wait
                // for the last has ended)
    RunStarted, // the index of the run in the plan
    Output,     // a channel and bytes
    RunEnded,   // the index and the RunAttempt
    Ended,      // the SendEnd
    Locked,     // the sender holds the card: the check may ask, nothing else sends meanwhile
    Findings,   // on the way in, before the first GoOn: what the check found, sent anyway
    Withdraw,   // on the way in, instead of the first GoOn: the send is not wanted, unlogged
    Stop,       // on the way in: end the transfer program under way, and run no other
};

QByteArray frame(Kind kind, const QByteArray& payload);

QByteArray encode(const SendOrder& order);
std::optional<SendOrder> decodeOrder(const QByteArray& payload);
QByteArray encode(int run, const RunAttempt& attempt);
std::optional<std::pair<int, RunAttempt>> decodeRunEnded(const QByteArray& payload);
QByteArray encode(QProcess::ProcessChannel channel, QByteArrayView bytes);
std::optional<std::pair<QProcess::ProcessChannel, QByteArray>>
decodeOutput(const QByteArray& payload);
QByteArray encode(const QStringList& findings);
std::optional<QStringList> decodeFindings(const QByteArray& payload);
QByteArray encode(const SendEnd& end);
std::optional<SendEnd> decodeEnd(const QByteArray& payload);

// Takes bytes as they come and hands out whole frames.
class Reader
{
public:
    void append(QByteArrayView bytes) { bytes_.append(bytes); }
    // The next whole frame; nullopt until one has arrived. A frame that claims more than any
    // event holds makes the rest unreadable: broken() then tells.
    std::optional<std::pair<Kind, QByteArray>> next();
    bool broken() const { return broken_; }

private:
    QByteArray bytes_;
    qsizetype read_ = 0; // what of bytes_ has been handed out
    bool broken_ = false;
};

} // namespace SendEvent
