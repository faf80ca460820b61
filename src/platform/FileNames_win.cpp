// SPDX-License-Identifier: GPL-3.0-or-later
// File names on Windows, which are UTF-16 already.
#include "platform/FileNames.h"
#include "platform/SystemNames.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <windows.h>

std::wstring systemPath(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return extendedLengthPath(QDir::toNativeSeparators(absolute)).toStdWString();
}

QString decodeFileName(QByteArrayView bytes)
{
    // Names come from the system as UTF-16 here, so no raw bytes are kept and holdsRawBytes below
    // returns false.
    return QFile::decodeName(bytes.toByteArray());
}

QByteArray encodeFileName(const QString& name)
{
    return QFile::encodeName(name);
}

bool holdsRawBytes(const QString&)
{
    return false;
}

QString withoutRawBytes(const QString& name)
{
    return name;
}

QStringList commandLineArguments(int, char*[])
{
    // Qt has already read the UTF-16 command line, so argc and argv go unused.
    return QCoreApplication::arguments();
}

QStringList namesInFolder(const QString& folder)
{
    // Only files, not folders, and unsorted; without QDir::Hidden, hidden files are left out too.
    return QDir(folder).entryList(QDir::Files, QDir::NoSort);
}

bool isRegularFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

QString findNameCaseBlind(const QString& folder, const QString& name)
{
    // The system finds a name whatever its case, and tells the entry's own spelling. No
    // name holds a wildcard there.
    if (name.isEmpty() || name.contains(u'*') || name.contains(u'?'))
        return {};
    WIN32_FIND_DATAW entry = {};
    // Only the first match is read; the wildcard check above keeps the search to one name.
    const HANDLE found = FindFirstFileW(systemPath(folderPrefix(folder) + name).c_str(), &entry);
    if (found == INVALID_HANDLE_VALUE)
        return {};
    // The handle is closed at once, since no further entries are wanted.
    FindClose(found);
    return QString::fromWCharArray(entry.cFileName);
}

QStringList programFileNames(const QString& name)
{
    // This order sets which extension findProgramCaseBlind tries first.
    return {name + QStringLiteral(".exe"), name + QStringLiteral(".com"),
            name + QStringLiteral(".bat"), name + QStringLiteral(".cmd")};
}

void sortByCollator(QStringList& names, const QCollator& collator)
{
    // Qt's Windows sort keys compare wrongly (a byte key held as 16-bit text), so the collator
    // is asked at every step there.
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
}

std::optional<qint64> fileLength(const QString& path)
{
    const QFileInfo info(path);
    // Folders and missing paths give nullopt.
    if (!info.isFile())
        return std::nullopt;
    return info.size();
}

std::optional<FileStamp> fileStamp(const QString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    // Folders and devices are refused, just as the Unix side accepts only regular files.
    if (!GetFileAttributesExW(systemPath(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return std::nullopt;
    // The two 32-bit halves are joined as high << 32 | low; high 1 and low 0 give 4294967296.
    const auto join = [](DWORD high, DWORD low) { return qint64(quint64(high) << 32 | low); };
    // The write time is kept in 100-nanosecond ticks, so times 100 gives nanoseconds as FileStamp
    // holds them; changed and identity stay 0.
    return FileStamp{
        join(data.nFileSizeHigh, data.nFileSizeLow),
        join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime) * 100, 0};
}
