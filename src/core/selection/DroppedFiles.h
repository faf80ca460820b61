// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// What a drop on the main window asks for.
struct DropRequest
{
    QString folder;    // the folder to open; empty when the drop is to be ignored
    QStringList games; // bare names of the games to select there, in the order dropped
};

// Dropped games (local files whose names match one of `gamePatterns`, letter case ignored) open the
// folder of the first of them, with the games dropped from that folder selected; a drop
// without games opens the first folder in it; anything else is ignored.
DropRequest readDrop(const QList<QUrl>& urls, const QStringList& gamePatterns,
                     const std::function<bool(const QString& path)>& isFolder);

// Files named on the command line, taken as a drop of them; files that are no games open
// the folder of the first.
DropRequest readOpenedFiles(const QStringList& paths, const QStringList& gamePatterns);
