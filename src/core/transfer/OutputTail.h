// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
