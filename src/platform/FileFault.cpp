// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileFault.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(FileFault)
};

} // namespace

QString FileFault::message() const
{
    // An empty what gives the reason alone.
    return what.isEmpty() ? reason : QStringLiteral("%1: %2").arg(what, reason);
}

QString FileFault::informativeText() const
{
    if (path.isEmpty())
        return reason;
    const QFileInfo file(path);
    // For path /games/a.bin and reason R this gives "a.bin in /games: R": the folder is made
    // absolute and uses native separators.
    return Text::tr("%1 in %2: %3")
        .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()), reason);
}
