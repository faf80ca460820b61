// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemPlatform.h"

#include "platform/FileNames.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

QString SystemPlatform::volumeOf(const QString& path) const
{
    const QStorageInfo storage(path);
    return storage.isValid() ? storage.rootPath() : QString();
}

std::optional<FolderContents> SystemPlatform::readFolder(const QString& path,
                                                         const QStringList& patterns) const
{
    if (!whyNotEnterable(path).isEmpty())
        return std::nullopt;
    std::optional<FolderContents> contents = listFolder(path, patterns);
    // The folder may vanish between the check and the listing; an empty listing of a
    // folder that no longer exists must not pass for an empty folder.
    if (!contents || !isFolder(path))
        return std::nullopt;
    sortNames(contents->folders);
    sortNames(contents->files);
    return contents;
}

QString SystemPlatform::currentFolder() const
{
    return workingFolder();
}

bool SystemPlatform::setCurrentFolder(const QString& path)
{
    return enterFolder(path);
}

QString SystemPlatform::findFile(const QString& folder, const QString& name) const
{
    const QString found = findNameCaseBlind(folder, name);
    return found.isEmpty() ? QString() : folderPrefix(folder) + found;
}

QString SystemPlatform::findProgram(const QString& folder, const QString& name) const
{
    return findProgramCaseBlind(folder, name);
}
