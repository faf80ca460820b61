// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/SendLog.h"

#include "platform/SafeFiles.h"
#include "platform/StateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(SendLog)
};

// Pinning the time to its own offset from UTC makes its ISO text end with that offset, such as
// "+02:00", so a record's times say which zone they were taken in.
QString timeText(const QDateTime& when)
{
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate);
}

// The log's own field, to a hundredth and in no language: "12.34 s".
QString logSeconds(qint64 milliseconds)
{
    // The 'f' format with two decimals rounds to a hundredth: 1500 ms gives "1.50 s". Without %L
    // in the text, arg() formats the number the same in every language.
    return QStringLiteral("%1 s").arg(double(milliseconds) / 1000.0, 0, 'f', 2);
}

// An argument as a shell would take it back, so that a name with blanks reads as one.
QString quoted(const QString& argument)
{
    // An argument made only of these characters reads back unchanged and is left bare. The `+`
    // means an empty argument never matches, so it is written as ''.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./@%+=:,-]+$"));
    if (plain.match(argument).hasMatch())
        return argument;
    // Anything else goes in single quotes. Each single quote inside becomes '\'', which closes the
    // quote, adds an escaped quote and opens a new one, so "it's" is written as 'it'\''s'.
    QString text = argument;
    text.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + text + u'\'';
}

// The field's name, then its value, lined up.
QString field(const QString& name, const QString& value)
{
    // leftJustified pads the name to 10 columns without cutting a longer one. Every name used here
    // is shorter, so all values start at column 10, where indented() puts its lines.
    return name.leftJustified(10) + value + u'\n';
}

QString indented(const QStringList& lines)
{
    QString text;
    // Each line starts at column 10, under the values that field() lines up.
    for (const QString& line : lines)
        text += QString(10, u' ') + line + u'\n';
    return text;
}

// Why what lies at `path` cannot take a log's record, without opening it; empty when nothing
// lies there or a regular file does.
QString notALogFile(const QString& path)
{
    // QFileInfo only looks the path up and follows a symbolic link, so a link to a regular file
    // passes. A folder or any other kind of file is refused without being opened.
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return {};
    return info.isDir() ? Text::tr("it is a folder") : Text::tr("it is not a regular file");
}

} // namespace

QString runEndingText(const RunAttempt& attempt)
{
    // A run that never started has no end to report, only the reason it could not start.
    if (attempt.outcome == RunAttempt::NotStarted)
        return Text::tr("could not be started: %1").arg(attempt.startError);
    return attempt.end.crashed ? Text::tr("crashed")
                               : Text::tr("with exit status %1").arg(attempt.end.exitStatus);
}

QString sendRecordText(const SendRecord& record)
{
    // The whole record at once, for when its head could not be written as the send started.
    return sendRecordHead(record) + sendRecordRest(record);
}

QString sendRecordHead(const SendRecord& record)
{
    // Each record opens with a "====" line, each run within it with "----", and it closes with a
    // second "====" line, so records can be told apart in the log.
    QString text =
        QStringLiteral("==== %1  sent from %2\n").arg(timeText(record.when), record.from);
    text += field(QStringLiteral("image"), QDir::toNativeSeparators(record.image));
    // fingerprint() sets the size before it hashes, so a print whose read failed midway still
    // knows its size, while one that could not be opened does not.
    if (!record.print.fault.isEmpty()) {
        text += field(QStringLiteral("size"), record.print.size
                                                  ? Text::tr("%1 bytes").arg(*record.print.size)
                                                  : Text::tr("unknown"));
        text += field(QStringLiteral("sha-256"),
                      Text::tr("cannot be read: %1").arg(record.print.fault));
    } else {
        // A print without a fault got past the open in fingerprint(), and that is where the size
        // is set.
        text += field(QStringLiteral("size"), Text::tr("%1 bytes").arg(*record.print.size));
        text += field(QStringLiteral("sha-256"), QString::fromLatin1(record.print.sha256));
    }
    text += field(QStringLiteral("card"), mbitText(capacityMbit(record.card)));
    if (!record.findings.isEmpty())
        text += QStringLiteral("sent in spite of\n") + indented(record.findings);
    return text;
}

QString sendRecordRest(const SendRecord& record)
{
    QString text;
    for (const RunRecord& run : record.runs) {
        text += QStringLiteral("---- %1\n").arg(run.step);
        // Only the program path gets native separators; the arguments are quoted as the runner was
        // given them.
        QStringList command{quoted(QDir::toNativeSeparators(run.program))};
        for (const QString& argument : run.arguments)
            command.append(quoted(argument));
        text += field(QStringLiteral("command"), command.join(u' '));
        text += field(QStringLiteral("folder"), QDir::toNativeSeparators(run.folder));
        text += field(QStringLiteral("started"), timeText(run.started));
        text += field(QStringLiteral("ended"), runEndingText(run.attempt));
        text += field(QStringLiteral("took"), logSeconds(run.milliseconds));
        // Output is kept only for runs that ended. tr() with %n picks the plural form from the
        // number of kept lines.
        if (run.attempt.outcome == RunAttempt::Ended) {
            text += field(QStringLiteral("output"), run.attempt.output.isEmpty()
                                                        ? Text::tr("none")
                                                        : Text::tr("its last %n lines", nullptr,
                                                                   int(run.attempt.output.size())));
            text += indented(run.attempt.output);
        }
    }
    // The blank line after the closing "====" line separates this record from the next.
    text += QStringLiteral("==== %1\n\n").arg(record.ending);
    return text;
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
    // mkpath() also makes any missing parent folders, and it succeeds when the folder already
    // exists.
    if (!QDir().mkpath(info.absolutePath()))
        return FileFault(info.absolutePath(), Text::tr("the folder cannot be made"), what);
    const QString earlier = logPath + QStringLiteral(".1");
    // Both paths are checked, since the rotation below removes the predecessor and renames the log
    // onto it.
    for (const QString& path : {logPath, earlier}) {
        if (const QString why = notALogFile(path); !why.isEmpty())
            return FileFault(
                path,
                path == logPath ? why
                                : QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why),
                what);
    }
    // Rotation happens before this write, so the write that crosses the bound stays in the old
    // file. For example, a 1.1 MiB log becomes send.log.1 on the next append, and this text starts
    // a new send.log.
    if (info.size() > SendLogBound) {
        QFile::remove(earlier);
        QFile::rename(logPath, earlier);
    }
    QFile log;
    if (const std::optional<QString> why = openToAppend(log, logPath))
        return FileFault(logPath, *why, what);
    const QByteArray bytes = text.toUtf8();
    // The whole record goes out in one write, and a short write counts as a failure.
    if (log.write(bytes) != bytes.size())
        return FileFault(logPath, log.errorString(), what);
    return std::nullopt;
}

SendJournal::SendJournal(const SendOrder& order)
{
    // The clock starts with the journal, so the time given to the ending covers the whole send
    // from here on.
    clock_.start();
    record_.when = QDateTime::currentDateTime();
    record_.from = order.from;
    // An absolute path, so the log names the file whatever the working folder is.
    record_.image = QFileInfo(order.imagePath).absoluteFilePath();
    record_.card = order.card;
    record_.findings = order.findings;
    record_.print = order.print;
}

Runner SendJournal::recording(Runner runner)
{
    // The runner keeps `this`, so the journal must outlive every runner it returns.
    return [this, runner = std::move(runner)](const TransferPlan& plan, const TransferRun& run) {
        // The start time is taken before the run, and the milliseconds are filled in once it
        // returns.
        RunRecord record{
            run.step, plan.program, run.arguments, plan.folder, QDateTime::currentDateTime(), 0,
            {}};
        QElapsedTimer clock;
        clock.start();
        record.attempt = runner(plan, run);
        record.milliseconds = clock.elapsed();
        // Runs are recorded in the order they ran, including attempts that never started.
        record_.runs.append(record);
        return record.attempt;
    };
}

std::optional<FileFault> SendJournal::writeHead(const QString& logPath)
{
    const std::optional<FileFault> fault = appendToSendLog(logPath, sendRecordHead(record_));
    // begun_ tells finish() whether only the rest remains to be written or the whole record.
    begun_ = !fault;
    // The size is kept so finish() can tell whether anything was written to the log after this
    // head. Any change in size, whether another record was added or the log was rotated, counts.
    logSizeAfterHead_ = QFileInfo(logPath).size();
    return fault;
}

std::optional<FileFault> SendJournal::finish(const TransferOutcome& outcome, const QString& logPath)
{
    record_.ending = sendEnding(outcome, clock_.elapsed());
    if (!begun_)
        return appendToSendLog(logPath, sendRecordText(record_));
    // Another record came between the head and the rest: the rest names its send again.
    QString rest = sendRecordRest(record_);
    // For example, the head left the log at 5000 bytes and another send's head then brought it to
    // 5400. The sizes differ, so the rest opens with a "continued" line naming this send's time,
    // sender and image.
    if (QFileInfo(logPath).size() != logSizeAfterHead_)
        rest.prepend(QStringLiteral("==== %1  sent from %2, continued\n")
                         .arg(timeText(record_.when), record_.from) +
                     field(QStringLiteral("image"), QDir::toNativeSeparators(record_.image)));
    return appendToSendLog(logPath, rest);
}
