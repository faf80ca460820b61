// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

// The machine the program runs on.
class SystemPlatform : public Platform
{
public:
    QList<Volume> volumes() const override;
    QString volumeOf(const QString& path) const override;
    std::optional<FolderContents> readFolder(const QString& path,
                                             const QStringList& patterns) const override;
    QString currentFolder() const override;
    bool setCurrentFolder(const QString& path) override;
    QString findFile(const QString& folder, const QString& name) const override;
    QString findProgram(const QString& folder, const QString& name) const override;
    void openTextFile(const QString& path, std::function<void()> failed) override;

private:
    // The visible sub-folders and matching files, unsorted; nullopt when it cannot be read.
    static std::optional<FolderContents> listFolder(const QString& path,
                                                    const QStringList& patterns);
};
