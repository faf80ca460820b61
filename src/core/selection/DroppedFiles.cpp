// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/selection/DroppedFiles.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// The first matching game fixes the folder, and games from any other folder are left out: dropping
// /a/x.gb, /b/y.gb and /a/z.gb gives folder /a with x.gb and z.gb. Folders are only remembered,
// and count just when no game was found.
DropRequest readDrop(const QList<QUrl>& urls, const QStringList& gamePatterns,
                     const std::function<bool(const QString& path)>& isFolder)
{
    DropRequest games;
    QString firstFolder;
    // Made once: a drag may carry 100,000 games.
    QStringList expressions;
    // Each wildcard becomes an anchored expression; joined by '|', one match tests a name against
    // all of them at once.
    for (const QString& pattern : gamePatterns)
        expressions.append(QRegularExpression::wildcardToRegularExpression(pattern));
    const QRegularExpression matches(expressions.join(u'|'),
                                     QRegularExpression::CaseInsensitiveOption);
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        // Cleaned so that a trailing slash or '.' and '..' parts do not make one folder look like
        // two when folders are compared below.
        const QString path = QDir::cleanPath(url.toLocalFile());
        if (isFolder(path)) {
            if (firstFolder.isEmpty())
                firstFolder = path;
            continue;
        }
        const QFileInfo file(path);
        if (!matches.match(withoutRawBytes(file.fileName())).hasMatch())
            continue;
        if (games.folder.isEmpty())
            games.folder = file.absolutePath();
        if (file.absolutePath() == games.folder)
            games.games.append(file.fileName());
    }
    if (!games.folder.isEmpty())
        return games;
    return {firstFolder, {}};
}

DropRequest readOpenedFiles(const QStringList& paths, const QStringList& gamePatterns)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    const DropRequest request =
        readDrop(urls, gamePatterns, [](const QString& path) { return QFileInfo(path).isDir(); });
    // Neither a game nor a folder among the named files: the first file's folder still opens.
    if (request.folder.isEmpty() && !paths.isEmpty())
        return {QFileInfo(paths.first()).absolutePath(), {}};
    return request;
}
