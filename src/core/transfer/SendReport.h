// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The end of what a transfer run printed, bounded however much it prints.
class OutputTail
{
public:
    void append(QByteArrayView bytes);

    // The last `count` lines that are not blank, as a terminal leaves them: a carriage return
    // starts its line over, as progress counters use it. Longer lines are cut at `longest`
    // characters, the last one an ellipsis.
    QStringList lastLines(int count, qsizetype longest = ShownLineLength) const;

    // What a box shows of a line: it must stay on the screen.
    static constexpr qsizetype ShownLineLength = 200;

private:
    QByteArray bytes_;
};

// How one run of the transfer program ended.
struct RunEnd
{
    QString step; // what the run was doing: "erasing the card", "loading NAME"
    bool crashed = false;
    int exitStatus = 0; // meaningless after a crash
    QStringList lastLines;

    bool failed() const { return crashed || exitStatus != 0; }
};

// "Erasing the card": a step as a line begins with it.
QString capitalised(QString text);

// "erasing the card ended with exit status 3", "loading NAME crashed".
QString runEndText(const RunEnd& run);

QString eraseStep();
QString loadStep(const QString& imageName);

// Why a send stopped before a run could start.
QString programNotStartedText(const QString& program);
QString folderGoneText(const QString& folder);
// A name the transfer program cannot be given: its bytes are not UTF-8.
QString notTextText(const QString& path);

// The one box shown after a send; an empty text when there is nothing to say.
struct SendReport
{
    QString text;
    QString informative;
};

// Says which runs failed, with the status and the last output of each, and why the send
// stopped early, if it did (`stopped` empty otherwise).
SendReport reportSend(const QList<RunEnd>& failedRuns, const QString& stopped);
