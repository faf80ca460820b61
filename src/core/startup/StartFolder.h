// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <optional>

class QTextStream;

// What the window's command line names: `dorvel [--demo | FOLDER | FILE...]`.
struct StartArguments
{
    QString folder;    // the folder to start in, now the current folder; empty when none
    QStringList files; // the files to open, as absolute paths; empty when none
    bool demo = false; // --demo: open the demo card folder, laid out afresh
};

// Reads the window's command line. A FOLDER is entered, so that the window starts exactly as
// if it had been started there; FILEs are only checked to exist. Returns the status to end
// with at once (help, version, a wrong command line, a folder that cannot be entered, a file
// that is not there), having written what the user should read to `out` or `err`; nullopt
// when the window should open.
std::optional<int> readStartArguments(const QStringList& arguments, QTextStream& out,
                                      QTextStream& err, StartArguments& given);
