// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The words a send is told in, wherever it is told: the window, dorvel-cli, the log.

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

// Why the one who asked for a send stopped watching it: "the window was closed".
QString windowClosedText();
// "the window went away", when it could not say why.
QString wentAwayText(const QString& who);

// "0:07", "12:30", "1:02:03".
QString elapsedText(qint64 milliseconds);
