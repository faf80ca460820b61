// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a send ended, as it is told after it: the one box, and the line.

#include "card/Card.h"
#include "core/transfer/TransferPlan.h"

#include <QList>
#include <QString>
#include <QStringList>

// The one box shown after a send; an empty text when there is nothing to say.
struct SendReport
{
    QString text;
    QString informative;
};

// Says which runs failed, with the status and the last output of each, and why the send
// stopped early, if it did (`stopped` empty otherwise).
SendReport reportSend(const QList<RunEnd>& failedRuns, const QString& stopped);

// How a send ended, in a line: "Sent in 0:12", "Failed after 0:12: …; the card has been erased
// and holds nothing now; send again".
QString sendEnding(const TransferOutcome& outcome, qint64 milliseconds);

// Why a load may have failed where the card's size explains it: an image larger than the
// smaller card, sent as to the larger one, fails on a card of the smaller size, and sending
// again cannot help. Empty where the size explains nothing.
QString cardSizeHint(const TransferOutcome& outcome, qint64 imageBytes, Card chosen);

// What the card holds after a send that did not end well, as a clause: "the card has been
// erased and holds nothing now; send again"; empty when it holds what it held or the image.
QString cardStateText(CardState card);
