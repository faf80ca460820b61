/*
 * Builds the two-run transfer plan, an erase with -e and then a load with -l and the image name,
 * both run by one program in one folder. carryOut takes such a plan and hands each run in order to
 * the runner it is given. It stops at a missing program, a vanished folder, a run let go or a run
 * that cannot start. Runs that end in failure are collected with their step, and the runs after
 * them still follow.
 */
#include "TransferPlan.h"

#include <QFileInfo>

TransferPlan planTransfer(const QString& program, const QString& folder, const QString& imageName)
{
    return {program,
            folder,
            {{eraseStep(), {QStringLiteral("-e")}},
             {loadStep(imageName), {QStringLiteral("-l"), imageName}}}};
}

TransferOutcome carryOut(const TransferPlan& plan, const Runner& runner, const QString& shownFolder,
                         const QString& missingProgram)
{
    TransferOutcome outcome;
    for (const TransferRun& run : plan.runs) {
        // These checks sit inside the loop, so a plan with no runs returns an empty outcome. The
        // folder is checked again before each run.
        if (plan.program.isEmpty()) {
            outcome.stopped = programNotStartedText(missingProgram);
            break;
        }
        // A run started in a folder that is gone would not find the image, or not start.
        if (!QFileInfo(plan.folder).isDir()) {
            outcome.stopped = folderGoneText(shownFolder);
            break;
        }
        RunAttempt attempt = runner(plan, run);
        if (attempt.outcome == RunAttempt::LetGo) {
            outcome.letGo = true;
            break;
        }
        if (attempt.outcome == RunAttempt::NotStarted) {
            // The folder is checked again after a failed start: if it vanished between the check
            // and the start, that is reported instead of the program.
            outcome.stopped = QFileInfo(plan.folder).isDir() ? programNotStartedText(plan.program)
                                                             : folderGoneText(shownFolder);
            break;
        }
        // A failed run is noted with its step, and the loop goes on to the next run.
        if (attempt.end.failed()) {
            attempt.end.step = run.step;
            outcome.failedRuns.append(attempt.end);
        }
    }
    return outcome;
}
