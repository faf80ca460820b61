// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/TransferPlan.h"

#include "platform/FileNames.h"
#include "platform/SafeFiles.h"

TransferPlan planTransfer(const QString& program, const QString& folder, const QString& imageName)
{
    return {program,
            folder,
            imageName,
            {{eraseStep(), {QStringLiteral("-e")}, RunKind::Erase},
             {loadStep(imageName), {QStringLiteral("-l"), imageName}, RunKind::Load}}};
}

QString cannotStart(const TransferPlan& plan, const QString& shownFolder,
                    const QString& missingProgram)
{
    if (plan.program.isEmpty())
        return programNotStartedText(missingProgram);
    // A run started in a folder that is gone would not find the image, or not start.
    if (!isFolder(plan.folder))
        return folderGoneText(shownFolder);
    // Qt hands a program its arguments and its working folder as UTF-8 text: a name that is
    // not would reach the transfer program as another name.
    if (holdsRawBytes(plan.folder) || holdsRawBytes(plan.image))
        return notTextText(folderPrefix(plan.folder) + plan.image);
    return {};
}

TransferOutcome carryOut(const TransferPlan& plan, const Runner& runner, const QString& shownFolder,
                         const QString& missingProgram, const MayStart& mayStart)
{
    TransferOutcome outcome;
    for (const TransferRun& run : plan.runs) {
        outcome.stopped = cannotStart(plan, shownFolder, missingProgram);
        if (outcome.stopped.isEmpty() && mayStart)
            outcome.stopped = mayStart(run);
        if (!outcome.stopped.isEmpty())
            break;
        RunAttempt attempt = runner(plan, run);
        if (attempt.outcome == RunAttempt::NotStarted) {
            outcome.stopped = isFolder(plan.folder) ? programNotStartedText(plan.program)
                                                    : folderGoneText(shownFolder);
            break;
        }
        outcome.card = cardAfter(run.kind, attempt.end, outcome.card);
        if (attempt.end.failed()) {
            attempt.end.step = run.step;
            outcome.failedRuns.append(attempt.end);
        }
    }
    return outcome;
}

bool isLoad(const TransferRun& run)
{
    return run.kind == RunKind::Load;
}

CardState cardAfter(RunKind kind, const RunEnd& end, CardState before)
{
    switch (kind) {
    case RunKind::Erase:
        return end.crashed ? CardState::PartlyErased : CardState::Erased;
    case RunKind::Load:
        return end.failed() ? CardState::PartlyLoaded : CardState::Loaded;
    case RunKind::Verify:
        break;
    }
    return before;
}

CardState cardDuring(RunKind kind, CardState before)
{
    switch (kind) {
    case RunKind::Erase:
        // An erase goes on alone whatever becomes of us, and nothing follows it then.
        return CardState::Erased;
    case RunKind::Load:
        return CardState::PartlyLoaded;
    case RunKind::Verify:
        break;
    }
    return before;
}
