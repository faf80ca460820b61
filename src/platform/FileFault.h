// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Why a file operation failed: the one shape a failure travels in, from the system call that
// met it to the box or the line that tells it.
struct FileFault
{
    FileFault() = default;
    FileFault(QString path, QString reason, QString what = {})
        : path(std::move(path)), reason(std::move(reason)), what(std::move(what))
    {
    }

    QString path;   // the file to blame; empty when no file is
    QString reason; // the system's reason ("No space left on device") or our own refusal
    QString what;   // what was being done, for a log: "cannot read the menu template X"

    // "what: reason", or the bare reason when nothing says what was being done.
    QString message() const;

    // The line a user reads under a fixed message: "NAME in FOLDER: REASON", or the bare
    // reason when no file is to blame.
    QString informativeText() const;
};
