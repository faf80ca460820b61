// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QCollator;

// What FileNames.cpp asks of the system it runs on; FileNames_unix.cpp and FileNames_win.cpp
// answer. Not for use beyond the platform's files.

// Every name in the folder but "." and "..", hidden ones too, a name that is not UTF-8 kept.
QStringList namesInFolder(const QString& folder);
bool isRegularFile(const QString& path);
// The names a program called `name` may have on disk.
QStringList programFileNames(const QString& name);
void sortByCollator(QStringList& names, const QCollator& collator);

#ifndef Q_OS_WIN
struct FileStamp;
struct stat;
// What a stat call says of a file, as a stamp (see fileStamp).
FileStamp stampOf(const struct stat& info);
#endif

#ifdef Q_OS_WIN
#include <string>
// `path` as the system's wide calls take it: absolute, with backslashes, and in the form that
// reaches past MAX_PATH, which Qt's own calls handle alone but ours would not.
std::wstring systemPath(const QString& path);
#endif
