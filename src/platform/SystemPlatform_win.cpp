// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileNames.h"
#include "platform/SystemPlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <windows.h>

QList<Volume> SystemPlatform::volumes() const
{
    QList<Volume> result;
    for (const QFileInfo& drive : QDir::drives()) {
        const QString root = drive.absoluteFilePath();
        // A network drive that does not answer holds whoever asks for its label until the
        // system gives up on it, half a minute or more: the list goes without it.
        if (GetDriveTypeW(QDir::toNativeSeparators(root).toStdWString().c_str()) == DRIVE_REMOTE) {
            result.append({root, QString()});
            continue;
        }
        const QStorageInfo storage(root);
        result.append({root, storage.isValid() ? storage.name() : QString()});
    }
    return result;
}

std::optional<FolderContents> SystemPlatform::listFolder(const QString& path,
                                                         const QStringList& patterns)
{
    const QDir dir(path);
    if (!dir.exists() || !QFileInfo(path).isReadable())
        return std::nullopt;
    // Hidden as elsewhere: by the hidden attribute, and by a leading dot, which is how the
    // temporaries of an unfinished write are named on every system.
    const auto visible = [](QStringList names) {
        names.removeIf([](const QString& name) { return name.startsWith(u'.'); });
        return names;
    };
    FolderContents contents;
    contents.folders = visible(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort));
    contents.files = visible(dir.entryList(patterns, QDir::Files, QDir::NoSort));
    return contents;
}

void SystemPlatform::openTextFile(const QString& path, std::function<void()> failed)
{
    if (!QProcess::startDetached(QStringLiteral("notepad.exe"), {QDir::toNativeSeparators(path)}))
        failed();
}
