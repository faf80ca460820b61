// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/transfer/SendTexts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// What a run does to the card. Everything that tells runs apart asks this, never their
// arguments.
enum class RunKind : quint8 {
    Erase,  // leaves the card blank
    Load,   // writes the image
    Verify, // reads the card back: leaves it as it was
};

// One run of the transfer program.
struct TransferRun
{
    QString step; // what it does, as reports name it: "erasing the card"
    QStringList arguments;
    RunKind kind = RunKind::Erase;

    bool operator==(const TransferRun&) const = default;
};

// A send: the transfer program run twice in the image's folder, "-e" to erase the card, then
// "-l" with the image's bare name to load it. The second run follows whatever the first's
// status.
struct TransferPlan
{
    QString program; // empty when none was found
    QString folder;  // where both runs work and the image is found by its bare name
    QString image;   // its bare name
    QList<TransferRun> runs;
};

TransferPlan planTransfer(const QString& program, const QString& folder, const QString& imageName);

// How one run went, as the one who ran it tells.
struct RunAttempt
{
    enum Outcome : quint8 { Ended, NotStarted } outcome = Ended;
    RunEnd end;         // when it ended
    QString startError; // when it could not start: why, as the system says
    QStringList output; // the last lines it printed, for the log
};

// Runs one run of the plan in its folder and waits for it.
using Runner = std::function<RunAttempt(const TransferPlan& plan, const TransferRun& run)>;

// What becomes of the card, by how far a send came.
enum class CardState : quint8 {
    Untouched,    // no run started
    Erased,       // erased, and no load followed: it holds nothing
    PartlyLoaded, // a load started and did not end well
    Loaded,
    PartlyErased, // an erase was cut off: it may hold part of what it held
};

// What a send came to.
struct TransferOutcome
{
    QList<RunEnd> failedRuns;
    QString stopped;   // why the send stopped before a run could start; empty otherwise
    QString unwatched; // why nobody watched the load to its end ("the window was closed")
    CardState card = CardState::Untouched;

    bool failed() const { return !failedRuns.isEmpty() || !stopped.isEmpty(); }
};

// Why the run may not start after all, asked just before it would; empty when it may.
using MayStart = std::function<QString(const TransferRun& run)>;

// Why no run of the plan can start now, as a report tells it; empty when one can. A send that
// cannot start says so at once, before anything else is asked. `shownFolder` and
// `missingProgram` as for carryOut.
QString cannotStart(const TransferPlan& plan, const QString& shownFolder,
                    const QString& missingProgram);

// Carries the plan out run by run. `shownFolder` names the folder in a report when it is gone;
// `missingProgram` names the program looked for when there is none.
TransferOutcome carryOut(const TransferPlan& plan, const Runner& runner, const QString& shownFolder,
                         const QString& missingProgram, const MayStart& mayStart = {});

// Whether the run is the load, the one that writes the card.
bool isLoad(const TransferRun& run);

// What the card holds after a run of that kind ended as `attempt` says, from `before`.
CardState cardAfter(RunKind kind, const RunEnd& end, CardState before);
// What the card holds while a run of that kind is under way, or if it goes on alone.
CardState cardDuring(RunKind kind, CardState before);
