// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/CardLock.h"

#include "core/transfer/SendLog.h"
#include "platform/ProcessStart.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(CardLock)
};

// The lock and journal file names and the static scan's pattern all start with this prefix, so the
// scan finds only these files.
const QString Prefix = QStringLiteral("card-");

// Uses the transfer program's folder. The canonical path, which is empty when the file does not
// exist, lets two paths through links to one folder share a key; otherwise the absolute path is
// used. The key is the first 16 hex digits of the SHA-1 of the UTF-8 path.
QString cardKey(const QString& program)
{
    const QFileInfo info(program);
    const QString canonical = info.canonicalPath();
    const QString folder = canonical.isEmpty() ? info.absolutePath() : canonical;
    return QString::fromLatin1(
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// Returned unlocked: each caller takes it with tryLock(0) when it chooses.
std::unique_ptr<QLockFile> lockFile(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // A send may take an hour: only a gone process frees the card.
    lock->setStaleLockTime(0);
    return lock;
}

// clear() first, so a record with fewer runs leaves none of an older record's entries behind.
// Dates are written with milliseconds so readJournal can parse them back. sync() writes the file
// now, for another process that reads it while this send runs.
void writeJournal(const QString& path, const SendUnderWay& send)
{
    QSettings journal(path, QSettings::IniFormat);
    journal.clear();
    journal.setValue(QStringLiteral("image"), send.image);
    journal.setValue(QStringLiteral("from"), send.from);
    journal.setValue(QStringLiteral("started"), send.started.toString(Qt::ISODateWithMs));
    journal.beginWriteArray(QStringLiteral("runs"), int(send.runs.size()));
    for (int i = 0; i < send.runs.size(); ++i) {
        journal.setArrayIndex(i);
        const SendUnderWay::Run& run = send.runs[i];
        journal.setValue(QStringLiteral("step"), run.step);
        journal.setValue(QStringLiteral("load"), run.load);
        journal.setValue(QStringLiteral("started"), run.started.toString(Qt::ISODateWithMs));
        journal.setValue(QStringLiteral("pid"), run.pid);
        journal.setValue(QStringLiteral("ending"), run.ending);
    }
    journal.endArray();
    journal.sync();
}

// Fails only when there is no file. Missing keys give empty strings, 0, false or invalid dates,
// and a missing array gives no runs.
std::optional<SendUnderWay> readJournal(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QSettings journal(path, QSettings::IniFormat);
    SendUnderWay send;
    send.image = journal.value(QStringLiteral("image")).toString();
    send.from = journal.value(QStringLiteral("from")).toString();
    send.started = QDateTime::fromString(journal.value(QStringLiteral("started")).toString(),
                                         Qt::ISODateWithMs);
    const int runs = journal.beginReadArray(QStringLiteral("runs"));
    for (int i = 0; i < runs; ++i) {
        journal.setArrayIndex(i);
        send.runs.append({journal.value(QStringLiteral("step")).toString(),
                          journal.value(QStringLiteral("load")).toBool(),
                          QDateTime::fromString(journal.value(QStringLiteral("started")).toString(),
                                                Qt::ISODateWithMs),
                          journal.value(QStringLiteral("pid")).toLongLong(),
                          journal.value(QStringLiteral("ending")).toString()});
    }
    journal.endArray();
    return send;
}

// The transfer program of a send whose sender died may run on; the card is its until it ends.
bool transferRuns(const SendUnderWay& send)
{
    // Only runs with no ending recorded are checked, by their pid through processRuns.
    for (const SendUnderWay::Run& run : send.runs) {
        if (run.ending.isEmpty() && processRuns(run.pid))
            return true;
    }
    return false;
}

// Gives only the time of day in the locale's short form; the date is dropped.
QString clock(const QDateTime& when)
{
    return QLocale().toString(when.time(), QLocale::ShortFormat);
}

// Builds a log entry. It opens with a header line stamped now and the send's start, then the
// image, then a block per run whose unknown ending is said in words. It closes with
// unfinishedSendText and a blank line.
QString unfinishedRecord(const SendUnderWay& send)
{
    QString text = QStringLiteral("==== %1  sent from %2, started %3\n")
                       .arg(QDateTime::currentDateTime().toString(Qt::ISODate), send.from,
                            send.started.toString(Qt::ISODate));
    text += QStringLiteral("image     %1\n").arg(QDir::toNativeSeparators(send.image));
    for (const SendUnderWay::Run& run : send.runs) {
        text += QStringLiteral("---- %1\n").arg(run.step);
        text += QStringLiteral("started   %1\n").arg(run.started.toString(Qt::ISODate));
        text += QStringLiteral("ended     %1\n")
                    .arg(run.ending.isEmpty()
                             ? Text::tr("unknown: the sender ended before the transfer did")
                             : run.ending);
    }
    return text + QStringLiteral("==== %1\n\n").arg(unfinishedSendText(send));
}

// Tells a send whose sender died in the log, once, and forgets it.
QString takeUnfinished(const QString& logPath, const QString& journalPath)
{
    const std::optional<SendUnderWay> send = readJournal(journalPath);
    QFile::remove(journalPath);
    if (!send)
        return {};
    appendToSendLog(logPath, unfinishedRecord(*send));
    return unfinishedSendText(*send);
}

} // namespace

// Only works out the file names beside the log; the lock is not taken until tryLock.
CardLock::CardLock(const QString& logPath, const QString& program)
{
    logPath_ = logPath;
    const QDir folder = QFileInfo(logPath).absoluteDir();
    const QString key = cardKey(program);
    journalPath_ = folder.filePath(Prefix + key + QStringLiteral(".send"));
    lock_ = lockFile(folder.filePath(Prefix + key + QStringLiteral(".lock")));
}

CardLock::~CardLock() = default;

bool CardLock::tryLock()
{
    // The log's folder may not exist yet, and the lock file is created in it.
    QDir().mkpath(QFileInfo(journalPath_).absolutePath());
    // Read before locking, for the case where the lock is got but an earlier send's transfer still
    // runs.
    const std::optional<SendUnderWay> under = readJournal(journalPath_);
    const auto busy = [&](const std::optional<SendUnderWay>& send) {
        busy_ = send ? Text::tr("A send to this card is under way (%1, started %2)")
                           .arg(QFileInfo(send->image).fileName(), clock(send->started))
                     : Text::tr("A send to this card is under way");
        return false;
    };
    // Waits 0 ms: a busy card is reported at once rather than waited for.
    if (!lock_->tryLock(0)) {
        // Where no lock can be made (the state folder cannot be written), nothing else can
        // be kept either: the send goes on as it always did, unlogged.
        if (lock_->error() != QLockFile::LockFailedError)
            return true;
        // Read again now that another process holds the card, which may have written its journal
        // since the first read.
        return busy(readJournal(journalPath_));
    }
    // The lock is free, but a transfer program left by a dead sender still runs. The lock is given
    // back, and the card is reported busy with that send's record.
    if (under && transferRuns(*under)) {
        lock_->unlock();
        return busy(under);
    }
    // Its sender died and nobody has told it yet.
    if (under)
        ::takeUnfinished(logPath_, journalPath_);
    return true;
}

// Empty until a tryLock has failed.
QString CardLock::busyText() const
{
    return busy_;
}

// Rewrites the whole journal each time, so it holds the latest state of every run.
void CardLock::record(const SendUnderWay& send)
{
    writeJournal(journalPath_, send);
}

// Only the journal goes. The lock stays held until this CardLock is destroyed and the QLockFile
// releases it.
void CardLock::clear()
{
    QFile::remove(journalPath_);
}

// Checks every journal in the log's folder whose lock can be taken without waiting and whose
// transfer no longer runs. Each lock is held only for its own turn of the loop and is released
// when the unique_ptr goes.
QStringList CardLock::takeUnfinished(const QString& logPath)
{
    const QDir folder = QFileInfo(logPath).absoluteDir();
    QStringList texts;
    for (const QString& name : folder.entryList({Prefix + QStringLiteral("*.send")}, QDir::Files)) {
        const QString journal = folder.filePath(name);
        const std::unique_ptr<QLockFile> lock =
            lockFile(folder.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".lock")));
        if (!lock->tryLock(0))
            continue; // a send holds the card
        if (const std::optional<SendUnderWay> send = readJournal(journal);
            send && transferRuns(*send))
            continue;
        if (const QString text = ::takeUnfinished(logPath, journal); !text.isEmpty())
            texts.append(text);
    }
    return texts;
}

// Judged from the last run. No runs means nothing touched the card. A load with no ending may have
// written part of the image, and an erase with no ending leaves a blank card. A load that ended is
// told with its ending. An erase that ended with no load after it leaves the card empty.
QString unfinishedSendText(const SendUnderWay& send)
{
    const QString image = QDir::toNativeSeparators(send.image);
    const QString when = clock(send.started);
    if (send.runs.isEmpty())
        return Text::tr("The send of %1 (started %2) ended before anything ran: the card is as "
                        "it was.")
            .arg(image, when);
    const SendUnderWay::Run& last = send.runs.last();
    if (last.ending.isEmpty())
        return last.load ? Text::tr("The send of %1 (started %2) lost its sender during the load, "
                                    "which went on alone: the card probably holds the image, or "
                                    "part of it if the load failed. Send again to be sure.")
                               .arg(image, when)
                         : Text::tr("The send of %1 (started %2) lost its sender during the "
                                    "erase, which went on alone, and no load followed: the card "
                                    "is probably blank. Send again.")
                               .arg(image, when);
    return last.load ? Text::tr("The send of %1 (started %2) lost its sender after the load, "
                                "which ended %3.")
                           .arg(image, when, last.ending)
                     : Text::tr("The send of %1 (started %2) lost its sender after the erase, "
                                "and no load followed: the card holds nothing now. Send again.")
                           .arg(image, when);
}
