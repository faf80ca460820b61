// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/Card.h"
#include "cli/Commands.h"
#include "core/rom/RomFile.h"
#include "core/selection/SizeAccounting.h"
#include "core/transfer/CardLock.h"
#include "core/transfer/SendCheck.h"
#include "core/transfer/SendLog.h"
#include "core/transfer/SendProcedure.h"
#include "core/transfer/TransferPlan.h"
#include "platform/ConsoleText.h"
#include "platform/FileNames.h"
#include "platform/SafeFiles.h"
#include "platform/StopSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <csignal>
#include <cstdio>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(SendImage)
};

// The run's output, each stream to ours. A script reads at its own pace, so we wait for it.
void passOn(QProcess::ProcessChannel channel, QByteArrayView bytes)
{
    // Standard error goes to our standard error and everything else goes to our standard output,
    // so the two streams are never mixed.
    writeBytes(channel == QProcess::StandardError ? stderr : stdout, bytes);
}

// How long after a first Ctrl+C during a run a second one stops the transfer program.
constexpr int StopWindowMilliseconds = 3000;

// For the reader, to a tenth: "12.3 s".
QString runningSeconds(qint64 milliseconds)
{
    // The value is in seconds with one decimal: 12345 ms gives "12.3 s" and 50 ms gives "0.1 s".
    return Text::tr("%1 s").arg(double(milliseconds) / 1000.0, 0, 'f', 1);
}

} // namespace

// Returns an exit status when reading the command line already ends the command, and a filled
// request otherwise; sendCommand tells the two apart.
std::variant<int, SendRequest> readSendCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    prepareParser(
        parser, arguments.first(),
        Text::tr(
            "Sends an image to the flash card as the window does: runs the transfer program\n"
            "twice in the image's folder, first 'GBT -e', then 'GBT -l NAME' with the image's\n"
            "bare file name, and passes their output through. The second run follows the\n"
            "first whatever the first's exit status, as in the window.\n"
            "\n"
            "Before the card is erased the image is checked: that it fits the card, that its\n"
            "first 32 KiB are the menu template's (when there is one), and that it holds games\n"
            "whose headers would start, up to its end. What is found is told on standard error,\n"
            "and nothing is run unless --force is given. Each step is told on standard error as\n"
            "it starts and ends, with the time since the send began, and the send is recorded\n"
            "in the send log (%1).\n"
            "\n"
            "Exit status: 0 when both runs ended with 0; 1 when a run failed (a line on\n"
            "standard error names each with its own status), when the image or the program\n"
            "is missing, when the check found something, when the program cannot be\n"
            "started, or when the image changed after the check (it is read again before\n"
            "the load); 2 on a usage error only; 128 and the signal's number when told to\n"
            "end during a send, whose run then finishes alone: a load goes on to its end,\n"
            "and no load follows an erase. A second Ctrl+C within 3 seconds ends the\n"
            "transfer program instead, for one that hangs.\n"
            "\n"
            "One send per card at a time: while another send to the same card is under way,\n"
            "from the window or from here, this one is refused before anything runs.")
            .arg(QDir::toNativeSeparators(sendLogPath())));
    parser.addPositionalArgument(Text::tr("IMAGE"), Text::tr("The image to send."));
    const QCommandLineOption programOption(
        QStringLiteral("program"),
        Text::tr("The transfer program (default: %1 of the current folder, whatever its "
                 "case).")
            .arg(TransferProgramName),
        Text::tr("PATH"));
    const QCommandLineOption cardOption = cardSizeOption();
    const QCommandLineOption templateOption(
        QStringLiteral("template"),
        Text::tr("The menu template the image should begin with (default: %1 of the "
                 "current folder, whatever its case, when there is one).")
            .arg(MenuTemplateName),
        Text::tr("PATH"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   Text::tr("Send the image whatever the check finds."));
    parser.addOptions({programOption, cardOption, templateOption, force});
    // A status here means parsing ended the command itself, as with help or a usage error.
    if (const std::optional<int> status = parse(parser, arguments))
        return *status;
    SendRequest request;
    if (const std::optional<int> status = takeOneImage(parser, arguments, request.image))
        return *status;
    // The lambda supplies the reason given when the image is named as a standard stream instead of
    // a file.
    if (const std::optional<int> status =
            refuseStandardStream(arguments.first(), request.image, [] {
                return Text::tr("the transfer program loads the image from a file by its name");
            }))
        return *status;
    if (const std::optional<int> status = readCardSize(parser, arguments, cardOption, request.card))
        return *status;
    // The program is left unset when not given, so sendImage looks for the transfer program in the
    // working folder.
    if (parser.isSet(programOption))
        request.program = parser.value(programOption);
    // The path stays empty when --template is not given; the check below is then skipped.
    request.templatePath = parser.value(templateOption);
    request.force = parser.isSet(force);
    return request;
}

int sendImage(const SendRequest& request)
{
    const QString& imagePath = request.image;
    // The folder as the system has it: one whose name is not UTF-8 stays so, for the plan to
    // refuse rather than run in another.
    const QFileInfo image(imagePath);
    // A relative image path is joined to the working folder and cleaned. For example, "games/a.gb"
    // under /home/x gives the folder /home/x/games, where both runs take place.
    const QString folder =
        image.isAbsolute() ? image.path() : QDir::cleanPath(workingFolder() + u'/' + image.path());
    // Checked before the card is erased for nothing.
    if (!fileLength(imagePath)) {
        printError(Text::tr("no image %1").arg(imagePath));
        return ExitRefused;
    }
    QString program;
    if (request.program) {
        // A relative --program is made absolute against the current folder, because the runs take
        // place in the image's folder instead.
        program = QFileInfo(*request.program).absoluteFilePath();
    } else {
        // This is empty when no transfer program is found in the working folder.
        program = transferProgramPath();
        if (program.isEmpty()) {
            printError(Text::tr("the transfer program %1 is not in %2 (give it with "
                                "--program)")
                           .arg(TransferProgramName, QDir::toNativeSeparators(workingFolder())));
            return ExitRefused;
        }
    }

    // The fault is scoped to this check. A template that is given but yields an empty menu area
    // ends the command before the card is touched.
    if (FileFault fault;
        !request.templatePath.isEmpty() && readMenuArea(request.templatePath, &fault).isEmpty()) {
        printError(Text::tr("cannot read the menu template %1: %2")
                       .arg(request.templatePath, fault.reason));
        return ExitRefused;
    }

    // A send whose sender died before it ended is told before the next one.
    for (const QString& unfinished : CardLock::takeUnfinished(sendLogPath()))
        printError(unfinished);

#ifdef Q_OS_UNIX
    // A reader of our output that goes away must not end us halfway through a send.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // Each step is told as it starts and ends, with the time since the send began; its output
    // passes through meanwhile.
    QElapsedTimer clock;
    // Counts the runs started so far: 1 during the erase and 2 during the load.
    int step = 0;
    // The lambda takes step by reference, so its text names the run under way at the moment it is
    // called.
    const auto stepText = [&](const TransferRun& run) {
        return Text::tr("step %1 (%2 %3)")
            .arg(step)
            .arg(QFileInfo(program).fileName(), run.arguments.join(u' '));
    };
    bool running = false; // a run of the transfer program is under way
    SendProcedure::Watch watch;
    // Called with the check's findings. Its answer decides whether the send goes on, and only
    // --force makes it yes. The clock is restarted, so step times are counted from the moment the
    // check is passed.
    watch.sendAnyway = [&](const SendCheck& check) {
        for (const QString& finding : check.findings)
            printError(QStringLiteral("%1: %2").arg(imagePath, finding));
        if (!request.force)
            printError(Text::tr("the card was not erased: send the image anyway with --force"));
        clock.start();
        return request.force;
    };
    // Marks a run as under way, which is what lets a first Ctrl+C be taken. It also numbers the
    // step and tells that it has started.
    watch.runStarted = [&](const TransferRun& run) {
        running = true;
        ++step;
        printError(QStringLiteral("%1: %2 %3")
                       .arg(runningSeconds(clock.elapsed()), stepText(run), run.step));
    };
    // Output is passed on as it arrives, on the stream it came from.
    watch.output = passOn;
    // Starts at ExitOk; runEnded lowers it to ExitRefused on the first failed run, and later runs
    // do not raise it back.
    int status = ExitOk;
    QString startError;
    // A run that never started prints nothing here. Its message is kept in startError, to be shown
    // in place of the outcome's stopped text at the end.
    watch.runEnded = [&](const TransferRun& run, const RunAttempt& attempt) {
        running = false;
        const QString what = stepText(run);
        const QString at = runningSeconds(clock.elapsed());
        if (attempt.outcome == RunAttempt::NotStarted) {
            startError =
                Text::tr("%1 could not be started: %2")
                    .arg(what, QDir::toNativeSeparators(program) + ": " + attempt.startError);
            return;
        }
        // The run's own status is told, never passed on: a transfer program that ends with 2
        // must not read as a usage error of ours.
        const RunEnd& end = attempt.end;
        if (end.crashed)
            printError(Text::tr("%1: %2 failed: it crashed").arg(at, what));
        else if (end.exitStatus != 0)
            printError(
                Text::tr("%1: %2 failed with exit status %3").arg(at, what).arg(end.exitStatus));
        else
            printError(Text::tr("%1: %2 ended with exit status 0").arg(at, what));
        // Whether the run failed is decided by end.failed(), not by the two tests above.
        if (end.failed())
            status = ExitRefused;
    };
    // The clock starts here, so step times count from this point even when sendAnyway is never
    // asked.
    clock.start();
    SendProcedure procedure;
    // A first Ctrl+C leaves the run to finish alone, as ever; a second one soon after ends a
    // transfer program that hangs.
    int stopSignal = 0;
    QElapsedTimer sinceStop;
    // Only SIGINT is taken, and only while a run is under way; every other case returns false. A
    // first Ctrl+C returns true after opening a 3000 ms window, and a second one inside that
    // window ends the transfer program.
    watch.stopAsked = [&](int signal) {
        if (signal != SIGINT)
            return false;
        if (stopSignal == 0) {
            // A first Ctrl+C between runs, or before any run, returns false.
            if (!running)
                return false;
            stopSignal = signal;
            sinceStop.start();
            printError(Text::tr("%1: the run goes on alone; Ctrl+C again within %2 s ends the "
                                "transfer program instead")
                           .arg(StopSignals::name(signal))
                           .arg(StopWindowMilliseconds / 1000));
            // Asks the procedure to leave the run to itself, waiting at most the window length.
            // The message given here is what the procedure records.
            procedure.leaveSoon(
                Text::tr("%1 was stopped by %2").arg(CliName, StopSignals::name(signal)),
                StopWindowMilliseconds);
            return true;
        }
        // A late second Ctrl+C, such as one at 3500 ms, is past the window and returns false.
        if (sinceStop.elapsed() > StopWindowMilliseconds)
            return false;
        printError(Text::tr("ending the transfer program"));
        procedure.stopTransfer();
        return true;
    };
    // The command's name, the program and the folder are each passed twice. Output channels are
    // kept separate so passOn can route each one to its own stream.
    const SendProcedure::Result result =
        procedure.send({CliName, CliName, imagePath, request.card, program, program, folder, folder,
                        menuTemplatePath(request.templatePath), RunOutput::Channels::Separate, true,
                        sendLogPath()},
                       watch);
    switch (result.kind) {
    // No message is added here.
    case SendProcedure::Result::Declined:
        return ExitRefused;
    // The message is chosen by where the send was: runUnderWay 0 means during the erase and a
    // positive value means during the load. A negative value with runs already ended means between
    // the erase and the load.
    case SendProcedure::Result::LeftAlone: {
        const QString signal = StopSignals::name(result.stoppedBy);
        if (result.runUnderWay == 0)
            printError(Text::tr("stopped by %1 during the erase: the erase goes on to its end "
                                "and no load follows, so the card will be left blank (the send "
                                "log %2 will tell)")
                           .arg(signal, QDir::toNativeSeparators(sendLogPath())));
        else if (result.runUnderWay > 0)
            printError(Text::tr("stopped by %1 during the load: the load goes on to its end "
                                "(the send log %2 will tell how it ended)")
                           .arg(signal, QDir::toNativeSeparators(sendLogPath())));
        else if (result.runsEnded > 0)
            printError(Text::tr("stopped by %1 after the erase: no load follows, so the card is "
                                "left blank (the send log %2 will tell)")
                           .arg(signal, QDir::toNativeSeparators(sendLogPath())));
        else
            printError(Text::tr("stopped by %1: the send goes on alone (the send log %2 will "
                                "tell how it ended)")
                           .arg(signal, QDir::toNativeSeparators(sendLogPath())));
        // The exit status is 128 plus the signal's number: 130 for SIGINT (2) and 143 for SIGTERM
        // (15).
        return 128 + result.stoppedBy;
    }
    case SendProcedure::Result::Ended:
        break;
    }
    const SendEnd& end = result.end;
    // After a second Ctrl+C ended the program, the exit status is 128 plus the signal even when
    // the outcome counts as not failed.
    if (stopSignal != 0)
        status = 128 + stopSignal;
    if (end.logFault)
        printError(Text::tr("%1 (the send went on without it)").arg(end.logFault->message()));
    // A send that did not fail returns here with the status as runEnded and the stop left it.
    if (!end.outcome.failed())
        return status;
    // For a failed outcome, the status is set again from scratch: 128 plus the signal after a
    // stop, ExitRefused otherwise. This replaces whatever runEnded set.
    if (stopSignal != 0)
        status = 128 + stopSignal;
    else
        status = ExitRefused;
    // When the program could not be started, that message is shown in place of the outcome's
    // stopped text.
    if (!end.outcome.stopped.isEmpty())
        printError(startError.isEmpty() ? end.outcome.stopped : startError);
    if (const QString card = cardStateText(end.outcome.card); !card.isEmpty())
        printError(capitalised(card));
    // The image is measured again here. A length that cannot be read counts as 0 for the hint.
    if (const QString hint =
            cardSizeHint(end.outcome, fileLength(imagePath).value_or(0), request.card);
        !hint.isEmpty())
        printError(hint);
    return status;
}

int sendCommand(const QStringList& arguments)
{
    const std::variant<int, SendRequest> request = readSendCommand(arguments);
    // An int means reading the command line already decided the exit status.
    if (const int* status = std::get_if<int>(&request))
        return *status;
    return sendImage(std::get<SendRequest>(request));
}
