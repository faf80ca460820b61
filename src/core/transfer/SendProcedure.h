// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/Card.h"
#include "core/transfer/SendCheck.h"
#include "core/transfer/SendOrder.h"
#include "platform/RunOutput.h"

#include <QByteArrayView>
#include <QObject>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <optional>

class QEventLoop;

// One send, the same for the window and dorvel-cli: the check before the erase and its question
// or refusal, then the sender (see Sender.h), which carries out the runs and logs the send,
// watched here until it tells how the send ended. The caller only shows what it is told and
// answers the question. The wait goes on in an event loop of its own, so a window stays usable
// meanwhile; told to end by a signal, the watch is given up and the send goes on alone.
class SendProcedure : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QString from;      // who asks, as the log's head names it: "the window", "dorvel-cli"
        QString who;       // who asks, as the texts name it, in the user's language
        QString imagePath; // as given
        Card card = Card::Mbit16;
        QString program;        // the transfer program; empty when none was found
        QString missingProgram; // names the program looked for when there is none
        QString folder;         // where both runs work; empty when the folder is gone
        QString shownFolder;    // names the folder when it is gone
        QString templatePath;   // the menu template to hold the image against; empty: none
        RunOutput::Channels channels = RunOutput::Channels::Merged;
        bool forwardInput = false; // the runs read what we read, else nothing
        QString logPath;
    };

    struct Watch
    {
        // Asked when the check finds something; false leaves the card alone.
        std::function<bool(const SendCheck& check)> sendAnyway;
        std::function<void(const TransferRun& run)> runStarted;
        std::function<void(QProcess::ProcessChannel channel, QByteArrayView bytes)> output;
        std::function<void(const TransferRun& run, const RunAttempt& attempt)> runEnded;
        // Told to end by a signal: true when it is taken here (a second one may stop the
        // transfer), false to give up the watch at once.
        std::function<bool(int signal)> stopAsked;
    };

    struct Result
    {
        enum Kind {
            Declined,  // the check found something and the answer was no
            Ended,     // `end` tells how
            LeftAlone, // the watch was given up; the sender sees the send to its end
        } kind = Declined;
        SendEnd end;
        int stoppedBy = 0;    // the signal that ended the watch, if one did
        int runUnderWay = -1; // when left alone: the index of the run under way, if any
        int runsEnded = 0;    // when left alone: how many runs had ended
    };

    explicit SendProcedure(QObject* parent = nullptr);
    ~SendProcedure() override;

    Result send(const Request& request, const Watch& watch);

    // Gives up the watch of the send under way at once, and tells the sender why.
    void letGo(const QString& why);
    // Tells the sender now that nobody will watch the send to its end, so that no load
    // follows an erase, and gives up the watch once `milliseconds` have passed: meanwhile
    // stopTransfer may still be asked for.
    void leaveSoon(const QString& why, int milliseconds);
    // Ends the transfer program under way, and lets no other run start: for one that hangs.
    // The send then ends as usual, and says so.
    void stopTransfer();

    bool isSending() const { return sender_ != nullptr; }
    // The image of the send under way, as an absolute path; empty when none is.
    QString imageBeingSent() const { return imageBeingSent_; }

private:
    // How far the send has come, as its events tell.
    struct Watching
    {
        bool locked = false;
        int runUnderWay = -1;
        bool load = false; // the run under way is the load
        int runsEnded = 0;
        CardState card = CardState::Untouched;
        std::optional<SendEnd> end;
        bool unreadable = false;
    };

    static SendOrder orderFor(const Request& request);
    // The sender, started and handed the order; null, with the result told, when it cannot be.
    static QProcess* startSender(const Request& request, SendOrder& order, Result& result);
    // The check and its question; a result when the send is not to go on.
    static std::optional<Result> askBeforeTheErase(const Request& request, SendOrder& order,
                                                   const Watch& watch);
    static TransferOutcome outcomeWithoutWord(const Watching& watching, QProcess& sender);

    QProcess* sender_ = nullptr;
    QTimer leaving_;
    QEventLoop* wait_ = nullptr;
    QString imageBeingSent_;
};
