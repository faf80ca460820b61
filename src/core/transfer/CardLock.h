// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// What a send under way leaves beside the send log while it holds the card, so that whoever
// comes next knows how far it came even if its sender dies.
struct SendUnderWay
{
    struct Run
    {
        QString step;
        bool load = false;
        QDateTime started;
        qint64 pid = 0; // the transfer program's, while it runs
        QString ending; // as the log tells it; empty while it runs
    };
    QString image;
    QString from;
    QDateTime started;
    QList<Run> runs;
};

// One send per card at a time, across processes: a lock beside the send log, keyed by the
// card folder (the transfer program's, by its canonical path), broken only where the process
// that took it is gone. Beside it, the SendUnderWay of the send that holds it.
class CardLock
{
public:
    CardLock(const QString& logPath, const QString& program);
    ~CardLock();

    // Takes the card for this process without waiting; false when another send has it, or
    // when the transfer program of a send whose sender died still runs.
    bool tryLock();
    // "A send to this card is under way (GB-IMG.GB, started 12:03)", once tryLock failed.
    QString busyText() const;

    // Kept while the lock is held.
    void record(const SendUnderWay& send);
    // The send under way ended and its record is in the log.
    void clear();

    // The sends whose sender ended before they did, each told in the log once here, and in
    // the texts returned: what the card probably holds.
    static QStringList takeUnfinished(const QString& logPath);

private:
    QString logPath_;
    QString journalPath_;
    std::unique_ptr<QLockFile> lock_;
    QString busy_;
};

// What the card probably holds after a send whose sender ended before it did.
QString unfinishedSendText(const SendUnderWay& send);
