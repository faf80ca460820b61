// SPDX-License-Identifier: GPL-3.0-or-later
#include "SendLog.h"

#include "platform/SafeFiles.h"
#include "platform/StateFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// This file's texts, under one name for translators.
class Text
{
    // Q_DECLARE_TR_FUNCTIONS gives Text a static tr() whose translation context is SendLog, so
    // every text below is looked up under that one context.
    Q_DECLARE_TR_FUNCTIONS(SendLog)
};

QString timeText(const QDateTime& when)
{
    // The time is pinned to its own offset from UTC so that the ISO text carries that offset, such
    // as +01:00, beside the clock time.
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate);
}

QString secondsText(qint64 milliseconds)
{
    // Fixed at two decimals: 1234 ms gives "1.23 s", and 500 ms gives "0.50 s".
    return QStringLiteral("%1 s").arg(double(milliseconds) / 1000.0, 0, 'f', 2);
}

// An argument as a shell would take it back, so that a name with blanks reads as one.
QString quoted(const QString& argument)
{
    // A plain argument holds only these characters and at least one of them, so an empty argument
    // fails the match and comes out as ''.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./@%+=:,-]+$"));
    if (plain.match(argument).hasMatch())
        return argument;
    QString text = argument;
    // Each single quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
    // 'it'\''s'.
    text.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + text + u'\'';
}

QString lowered(QString text)
{
    // The first letter is lowered only when the second is not upper case, so "Folder gone."
    // becomes "folder gone" while a leading initialism keeps its capitals. One trailing full stop
    // is dropped so the text fits mid-sentence after a semicolon.
    if (text.size() > 1 && text[0].isUpper() && !text[1].isUpper())
        text[0] = text[0].toLower();
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString runEnding(const RunRecord& run, const QString& leftAloneWhen)
{
    // A run that never started shows its start error, and a run let go shows why the wait stopped.
    // Only an ended run falls through to the crash or exit status below.
    switch (run.attempt.outcome) {
    case RunAttempt::NotStarted:
        return Text::tr("could not be started: %1").arg(run.attempt.startError);
    case RunAttempt::LetGo:
        return Text::tr("left to finish alone when %1; what it printed from then on is "
                        "not kept")
            .arg(leftAloneWhen);
    case RunAttempt::Ended:
        break;
    }
    // A crash wins over the exit status, which then means nothing.
    return run.attempt.end.crashed
               ? Text::tr("crashed")
               : Text::tr("with exit status %1").arg(run.attempt.end.exitStatus);
}

// The field's name, then its value, lined up.
QString field(const QString& name, const QString& value)
{
    // The name is padded to 10 characters but never cut, so "image" becomes "image" plus five
    // blanks and then its value.
    return name.leftJustified(10) + value + u'\n';
}

QString indented(const QStringList& lines)
{
    QString text;
    // Ten blanks, the field width, so continued lines start under the values.
    for (const QString& line : lines)
        text += QString(10, u' ') + line + u'\n';
    return text;
}

} // namespace

ImagePrint printImage(const QString& imagePath)
{
    ImagePrint print;
    InputFile file;
    // If the image cannot be opened, both size and hash stay empty and only the reason is kept.
    if (!file.open(imagePath)) {
        print.fault = file.fault().reason;
        return print;
    }
    // The size is taken before reading, so a read that fails later still leaves a known size.
    print.size = file.size();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The file is read from offset 0 in pieces of 256 KiB, and each piece is added to the running
    // hash. The callback returns true after every piece.
    if (!file.readThrough(0, 256 * 1024, [&](QByteArrayView bytes) {
            hash.addData(bytes);
            return true;
        })) {
        print.fault = file.fault().reason;
        return print;
    }
    // A SHA-256 digest is 32 bytes, so the hex text is 64 characters.
    print.sha256 = hash.result().toHex();
    return print;
}

QString sendRecordText(const SendRecord& record)
{
    QString text =
        QStringLiteral("==== %1  sent from %2\n").arg(timeText(record.when), record.from);
    text += field(QStringLiteral("image"), QDir::toNativeSeparators(record.image));
    // With a fault, the size may still be known when the open worked and the read failed.
    // Otherwise it shows as unknown.
    if (!record.print.fault.isEmpty()) {
        text += field(QStringLiteral("size"), record.print.size
                                                  ? Text::tr("%1 bytes").arg(*record.print.size)
                                                  : Text::tr("unknown"));
        text += field(QStringLiteral("sha-256"),
                      Text::tr("cannot be read: %1").arg(record.print.fault));
    } else {
        // No fault means printImage got past the open, which always sets the size, so the
        // dereference has a value.
        text += field(QStringLiteral("size"), Text::tr("%1 bytes").arg(*record.print.size));
        text += field(QStringLiteral("sha-256"), QString::fromLatin1(record.print.sha256));
    }
    text += field(QStringLiteral("card"), mbitText(capacityMbit(record.card)));
    if (!record.findings.isEmpty())
        text += QStringLiteral("sent in spite of\n") + indented(record.findings);
    for (const RunRecord& run : record.runs) {
        text += QStringLiteral("---- %1\n").arg(run.step);
        // The program and each argument are quoted one by one, so the command line can be pasted
        // back into a shell as it ran.
        QStringList command{quoted(QDir::toNativeSeparators(run.program))};
        for (const QString& argument : run.arguments)
            command.append(quoted(argument));
        text += field(QStringLiteral("command"), command.join(u' '));
        text += field(QStringLiteral("folder"), QDir::toNativeSeparators(run.folder));
        text += field(QStringLiteral("started"), timeText(run.started));
        text += field(QStringLiteral("ended"), runEnding(run, record.leftAloneWhen));
        text += field(QStringLiteral("took"), secondsText(run.milliseconds));
        // Only an ended run has output kept. A run not started or let go gets no output field.
        if (run.attempt.outcome == RunAttempt::Ended) {
            text += field(QStringLiteral("output"), run.attempt.output.isEmpty()
                                                        ? Text::tr("none")
                                                        : Text::tr("its last %n lines", nullptr,
                                                                   int(run.attempt.output.size())));
            text += indented(run.attempt.output);
        }
    }
    // The closing line carries the ending, and the blank line after it separates this record from
    // the next.
    text += QStringLiteral("==== %1\n\n").arg(record.ending);
    return text;
}

QString windowClosedText()
{
    return Text::tr("the window was closed");
}

QString sendLogPath()
{
    return stateFolder() + QStringLiteral("/send.log");
}

std::optional<FileFault> appendToSendLog(const QString& logPath, const QString& text)
{
    const QString what =
        Text::tr("cannot write the send log %1").arg(QDir::toNativeSeparators(logPath));
    const QFileInfo info(logPath);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(info.absolutePath()))
        return FileFault(info.absolutePath(), Text::tr("the folder cannot be made"), what);
    // The size is read before this record is written, and a missing log counts as 0, so the first
    // write never rotates. The old .1 file is removed first because QFile::rename does not replace
    // an existing file.
    if (info.size() > SendLogBound) {
        const QString earlier = logPath + QStringLiteral(".1");
        QFile::remove(earlier);
        QFile::rename(logPath, earlier);
    }
    QFile log(logPath);
    const QByteArray bytes = text.toUtf8();
    // The whole record goes out in one unbuffered write, and a short write counts as a failure.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) ||
        log.write(bytes) != bytes.size())
        return FileFault(logPath, log.errorString(), what);
    return std::nullopt;
}

QString elapsedText(qint64 milliseconds)
{
    // For example, 754000 ms is 754 s, giving "12:34", and 3723000 ms gives "1:02:03". The leading
    // part is never padded.
    const qint64 seconds = milliseconds / 1000;
    if (seconds < 3600)
        return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar(u'0'));
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

QString sendEnding(const TransferOutcome& outcome, qint64 milliseconds,
                   const QString& leftAloneWhen)
{
    const QString time = elapsedText(milliseconds);
    // A send let go reports only that, even if an earlier run had failed.
    if (outcome.letGo)
        return Text::tr("Left to finish alone after %1, when %2").arg(time, leftAloneWhen);
    QStringList why;
    // Each failed run's text comes first, then the lowered reason the plan stopped, all joined by
    // "; ".
    for (const RunEnd& run : outcome.failedRuns)
        why.append(runEndText(run));
    if (!outcome.stopped.isEmpty())
        why.append(lowered(outcome.stopped));
    // Nothing failed and nothing stopped the plan, so the send succeeded.
    if (why.isEmpty())
        return Text::tr("Sent in %1").arg(time);
    return Text::tr("Failed after %1: %2").arg(time, why.join(QStringLiteral("; ")));
}

SendJournal::SendJournal(QString from, const QString& imagePath, Card card, QStringList findings)
{
    // The clock starts before hashing begins, so the time in the ending covers the whole send.
    clock_.start();
    record_.when = QDateTime::currentDateTime();
    record_.from = std::move(from);
    record_.image = QFileInfo(imagePath).absoluteFilePath();
    record_.card = card;
    record_.findings = std::move(findings);
    // The lambda captures a copy of the absolute path rather than record_, so the hashing thread
    // never reads the record while runs are appended to it. std::launch::async runs it on its own
    // thread at once.
    print_ = std::async(std::launch::async, [image = record_.image] { return printImage(image); });
}

SendJournal::~SendJournal()
{
    // finish() takes the result with get(), which leaves the future invalid. Without finish(), the
    // hashing thread is waited for here before the journal goes.
    if (print_.valid())
        print_.wait();
}

Runner SendJournal::recording(Runner runner)
{
    // The lambda captures this, so the returned runner must not be called after the journal is
    // destroyed.
    return [this, runner = std::move(runner)](const TransferPlan& plan, const TransferRun& run) {
        RunRecord record{
            run.step, plan.program, run.arguments, plan.folder, QDateTime::currentDateTime(), 0,
            {}};
        QElapsedTimer clock;
        clock.start();
        record.attempt = runner(plan, run);
        record.milliseconds = clock.elapsed();
        // Runs are appended in the order they are called, including runs that return NotStarted or
        // LetGo.
        record_.runs.append(record);
        return record.attempt;
    };
}

std::optional<FileFault> SendJournal::finish(const TransferOutcome& outcome, const QString& logPath)
{
    // finish() may be called only once, since get() can take the hash result only once. It waits
    // here for the hash if the hash is not yet done.
    record_.ending = sendEnding(outcome, clock_.elapsed(), record_.leftAloneWhen);
    record_.print = print_.get();
    return appendToSendLog(logPath, sendRecordText(record_));
}
