// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StateFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {

const QString ToolFolder = QStringLiteral("vexo-dorvel");

#ifndef Q_OS_WIN
// The tool's folder under $`variable`, else under `underHome` in the home folder. The base
// directory rule: a relative value is to be ignored.
[[maybe_unused]] QString xdgFolder(const char* variable, const QString& underHome)
{
    const QString given = qEnvironmentVariable(variable);
    const QString base = QDir::isAbsolutePath(given) ? given : QDir::homePath() + underHome;
    return QDir::cleanPath(base) + u'/' + ToolFolder;
}
#endif

} // namespace

QString stateFolder()
{
#if defined(Q_OS_WIN)
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' +
           ToolFolder;
#elif QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    return QStandardPaths::writableLocation(QStandardPaths::GenericStateLocation) + u'/' +
           ToolFolder;
#else
    return xdgFolder("XDG_STATE_HOME", QStringLiteral("/.local/state"));
#endif
}

QString cacheFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
#ifndef Q_OS_WIN
    // The base directory rule: a relative XDG_CACHE_HOME is to be ignored. Qt takes it as it
    // is, which would put the cache under whatever folder is current.
    if (const QString given = qEnvironmentVariable("XDG_CACHE_HOME");
        !given.isEmpty() && !QDir::isAbsolutePath(given)) {
        const QString home = QDir::homePath();
        base = home.isEmpty() || home == QDir::rootPath() ? QString()
                                                          : home + QStringLiteral("/.cache");
    }
#endif
    // No home to put it under: no cache, rather than one at the root.
    return base.isEmpty() ? QString() : QDir::cleanPath(base) + u'/' + ToolFolder;
}

QString dataFolder()
{
#if defined(Q_OS_WIN)
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' +
           ToolFolder;
#else
    return xdgFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
#endif
}

QStringList sharedDataFolders()
{
    // Windows has no such folders of its own, and its paths hold a colon: ";" parts them.
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
#ifndef Q_OS_WIN
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
#endif
    QStringList folders;
    for (const QString& dir : dataDirs.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            folders.append(dir);
    }
    return folders;
}
