// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform.h"

#include "FileNames.h"

QString Platform::pathIn(const QString& folder, const QString& name) const
{
    const QString found = findFile(folder, name);
    return found.isEmpty() ? folderPrefix(folder) + name : found;
}
