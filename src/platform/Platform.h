// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A place the drive list offers: a mounted volume on Linux, a drive letter on Windows.
struct Volume
{
    QString root;  // the folder the volume is mounted at, e.g. "/" or "C:/"
    QString label; // what the user recognises it by; may be empty
};

// What one folder holds, as the folder list and the file lists show it.
struct FolderContents
{
    QStringList folders; // sub-folder names, sorted
    QStringList files;   // names of the files matching the patterns asked for, sorted
};

// Everything the program asks of the machine it runs on. One implementation per OS;
// tests derive from it to inject failures the real machine cannot produce.
class Platform
{
public:
    virtual ~Platform() = default;

    virtual QList<Volume> volumes() const = 0;
    virtual QString volumeOf(const QString& path) const = 0;

    // The folder's sub-folders and its files matching one of `patterns` (wildcards, letter
    // case ignored); nullopt when the folder cannot be read (missing, no permission, medium
    // gone).
    virtual std::optional<FolderContents> readFolder(const QString& path,
                                                     const QStringList& patterns) const = 0;

    virtual QString currentFolder() const = 0;
    virtual bool setCurrentFolder(const QString& path) = 0;

    // The path of the file in the folder whose name equals `name` without regard to case,
    // or an empty string when there is none.
    virtual QString findFile(const QString& folder, const QString& name) const = 0;

    // The file of that name in the folder, found case-blind, else the name as written: the
    // path to open, or to name in a message when it is not there.
    QString pathIn(const QString& folder, const QString& name) const;

    // The transfer program `name` in the folder, with the platform's program extensions.
    virtual QString findProgram(const QString& folder, const QString& name) const = 0;

    // Opens a text file in the system's editor and returns at once; `failed` runs, then or
    // later, when no program could show it.
    virtual void openTextFile(const QString& path, std::function<void()> failed) = 0;
};
