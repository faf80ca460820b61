// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileNames.h"
#include "SystemPlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <windows.h>

QList<Volume> SystemPlatform::volumes() const
{
    QList<Volume> result;
    for (const QFileInfo& drive : QDir::drives()) {
        const QStorageInfo storage(drive.absoluteFilePath());
        result.append({drive.absoluteFilePath(), storage.isValid() ? storage.name() : QString()});
    }
    return result;
}

std::optional<FolderContents> SystemPlatform::listFolder(const QString& path,
                                                         const QString& pattern)
{
    const QDir dir(path);
    FolderContents contents;
    contents.folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    contents.files = dir.entryList({pattern}, QDir::Files, QDir::NoSort);
    return contents;
}

void SystemPlatform::prepareTransferRun(QProcess& process) const
{
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_SHOWMINIMIZED;
    });
}

void SystemPlatform::openTextFile(const QString& path, std::function<void()> failed)
{
    if (!QProcess::startDetached(QStringLiteral("notepad.exe"), {QDir::toNativeSeparators(path)}))
        failed();
}
