// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/SendReport.h"

#include "core/transfer/SendTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(SendReport)
};

// Used to start a paragraph of the details: runEndText gives a clause such as "erasing the card
// ended with exit status 3", and this turns it into "Erasing the card ended with exit status 3".
QString statusText(const RunEnd& run)
{
    return capitalised(runEndText(run));
}

QString lowered(QString text)
{
    // Turns a whole sentence into a clause that sendEnding joins with "; ". The first letter is
    // lowered only when the second is not upper case as well, so a start such as "UTF-8" stays as
    // it is. A trailing full stop is dropped, so "The send ended … alone." becomes "the send ended
    // … alone".
    if (text.size() > 1 && text[0].isUpper() && !text[1].isUpper())
        text[0] = text[0].toLower();
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

SendReport reportSend(const QList<RunEnd>& failedRuns, const QString& stopped)
{
    // Each failed run adds "while STEP" to the headline and one paragraph to the details. With two
    // failed runs the headline reads "The transfer failed while erasing the card and while loading
    // NAME."
    QStringList texts;
    QStringList steps;
    QStringList details;
    for (const RunEnd& run : failedRuns) {
        steps.append(Text::tr("while %1").arg(run.step));
        // A run that printed nothing gets one sentence; otherwise its last lines follow its
        // status, one per line.
        details.append(run.lastLines.isEmpty()
                           ? Text::tr("%1, printing nothing.").arg(statusText(run))
                           : Text::tr("%1. The last lines it printed:\n%2")
                                 .arg(statusText(run), run.lastLines.join(u'\n')));
    }
    if (!steps.isEmpty())
        texts.append(Text::tr("The transfer failed %1.").arg(steps.join(Text::tr(" and "))));
    // The stop reason is a line of its own after the failure line. With no failed runs and an
    // empty reason, both texts come out empty, which means there is nothing to show.
    if (!stopped.isEmpty())
        texts.append(stopped);
    return {texts.join(u'\n'), details.join(QStringLiteral("\n\n"))};
}

QString cardSizeHint(const TransferOutcome& outcome, qint64 imageBytes, Card chosen)
{
    // Gives a hint only when the load was cut off partway, the 16 Mbit card was chosen, and the
    // image is bigger than a 4 Mbit card holds. Any other case returns an empty text.
    if (outcome.card != CardState::PartlyLoaded || chosen != Card::Mbit16 ||
        imageBytes <= capacityBytes(Card::Mbit4))
        return {};
    return Text::tr("If the card holds 4 Mbit, the image is too big for it: choose the 4 Mbit "
                    "card, and leave games out until the image fits.");
}

QString cardStateText(CardState card)
{
    switch (card) {
    case CardState::Erased:
        return Text::tr("the card has been erased and holds nothing now; send again");
    case CardState::PartlyLoaded:
        return Text::tr("the card may hold part of the image; send again");
    case CardState::PartlyErased:
        return Text::tr("the erase was cut off, so the card may hold part of what it held; send "
                        "again");
    case CardState::Untouched:
    // The card holds what it held before, or the whole image, so there is nothing to warn of.
    case CardState::Loaded:
        break;
    }
    return {};
}

QString sendEnding(const TransferOutcome& outcome, qint64 milliseconds)
{
    const QString time = elapsedText(milliseconds);
    QStringList why;
    for (const RunEnd& run : outcome.failedRuns)
        why.append(runEndText(run));
    if (!outcome.stopped.isEmpty())
        why.append(lowered(outcome.stopped));
    // With no failed run and no stop reason the send succeeded, even if nobody watched the load to
    // its end.
    if (why.isEmpty()) {
        const QString sent = Text::tr("Sent in %1").arg(time);
        return outcome.unwatched.isEmpty()
                   ? sent
                   : Text::tr("%1; %2 during the load, which went on to its end")
                         .arg(sent, outcome.unwatched);
    }
    if (!outcome.unwatched.isEmpty())
        why.append(Text::tr("%1 during the load").arg(outcome.unwatched));
    if (const QString card = cardStateText(outcome.card); !card.isEmpty())
        why.append(card);
    // For example: "Failed after 0:12: erasing the card ended with exit status 3; the card has
    // been erased and holds nothing now; send again".
    return Text::tr("Failed after %1: %2").arg(time, why.join(QStringLiteral("; ")));
}
