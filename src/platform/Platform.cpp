// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Platform.h"

#include "platform/FileNames.h"

// No case-blind match found: the folder's prefix and the name as written are returned instead.
QString Platform::pathIn(const QString& folder, const QString& name) const
{
    const QString found = findFile(folder, name);
    return found.isEmpty() ? folderPrefix(folder) + name : found;
}
