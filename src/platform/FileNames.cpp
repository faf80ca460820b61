// SPDX-License-Identifier: GPL-3.0-or-later
// What both systems do alike with names; the rest is in FileNames_unix.cpp and FileNames_win.cpp.
#include "platform/FileNames.h"

#include "platform/SystemNames.h"

#include <QCollator>
#include <QDir>
#include <QLocale>
#include <algorithm>

QString folderPrefix(const QString& folder)
{
    // On Windows "C:/games" gives "C:\games\", and a root like "C:\" already ends in the
    // separator, so it keeps only that one.
    const QString native = QDir::toNativeSeparators(folder);
    if (native.endsWith(QDir::separator()))
        return native;
    return native + QDir::separator();
}

QString homeShortened(const QString& nativeFolder)
{
#ifdef Q_OS_WIN
    return nativeFolder;
#else
    // Both are cleaned so that a trailing slash does not stop the match; a home of "/" would turn
    // every path into "~…", so it is left alone.
    const QString home = QDir::cleanPath(QDir::homePath());
    const QString folder = QDir::cleanPath(nativeFolder);
    if (home == QLatin1String("/") || home.isEmpty())
        return nativeFolder;
    if (folder == home)
        return QStringLiteral("~");
    // The slash after home keeps /home/user from matching /home/username; /home/user/roms gives
    // ~/roms.
    if (folder.startsWith(home + u'/'))
        return u'~' + folder.mid(home.size());
    return nativeFolder;
#endif
}

QString extendedLengthPath(const QString& absoluteNative)
{
    const QString& path = absoluteNative;
    // Device paths and paths already in the extended form pass through unchanged.
    if (path.startsWith(QLatin1String("\\\\?\\")) || path.startsWith(QLatin1String("\\\\.\\")))
        return path;
    // \\server\share\x becomes \\?\UNC\server\share\x: the two leading backslashes are dropped.
    if (path.startsWith(QLatin1String("\\\\")))
        return QLatin1String("\\\\?\\UNC\\") + path.mid(2);
    // Only a drive path such as C:\x gets the prefix; a relative or drive-relative path such as
    // C:x stays as given.
    const bool drive =
        path.size() >= 3 && path[0].isLetter() && path[1] == u':' && path[2] == u'\\';
    return drive ? QLatin1String("\\\\?\\") + path : path;
}

QStringList filesEndingIn(const QString& folder, const QStringList& suffixes)
{
    QStringList files;
    for (const QString& name : namesInFolder(folder)) {
        if (name.startsWith(u'.'))
            continue; // hidden, as Qt's listing would have it
        const bool wanted =
            std::any_of(suffixes.cbegin(), suffixes.cend(), [&](const QString& suffix) {
                return name.endsWith(suffix, Qt::CaseInsensitive);
            });
        // isRegularFile drops folders and other entries whose names happen to end in a suffix.
        if (wanted && isRegularFile(folderPrefix(folder) + name))
            files.append(name);
    }
    // Plain code-unit order here, not the user-facing order of sortNames.
    std::sort(files.begin(), files.end());
    return files;
}

QString findProgramCaseBlind(const QString& folder, const QString& name)
{
    // The first extension found wins, in programFileNames' order: on Windows .exe before .com,
    // .bat and .cmd.
    for (const QString& candidate : programFileNames(name)) {
        const QString found = findNameCaseBlind(folder, candidate);
        if (!found.isEmpty() && isRegularFile(folderPrefix(folder) + found))
            return folderPrefix(folder) + found;
    }
    return {};
}

void sortNames(QStringList& names)
{
    // The C locale compares code points and ignores numeric mode; users of it still expect
    // "game9" before "game10".
    const QLocale locale;
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    sortByCollator(names, collator);
}
