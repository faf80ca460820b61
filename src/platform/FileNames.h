// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

// A file name as the system gives it, as text. Where the bytes are not UTF-8, Qt's own
// decoding puts U+FFFD in their place and the file can no longer be opened under that name;
// here each such byte becomes a lone surrogate U+DC80..U+DCFF instead, which no UTF-8 text
// yields, so encodeFileName gives back exactly the bytes. Everything that opens, measures or
// lists a file by a name it was given goes through this pair.
QString decodeFileName(QByteArrayView bytes);
QByteArray encodeFileName(const QString& name);
// Whether decodeFileName had to keep bytes of the name that are not UTF-8. Qt hands another
// program its arguments and working folder as UTF-8 text, so such a name cannot reach it.
bool holdsRawBytes(const QString& name);
// The name with U+FFFD for each byte that is not UTF-8, for what reads text only (a regular
// expression stops at a lone surrogate).
QString withoutRawBytes(const QString& name);

// The program's arguments, once the application object has taken Qt's own: as their bytes
// where names are bytes; on Windows from the system's UTF-16 command line, since argv there
// holds the ANSI code page's lossy copy.
QStringList commandLineArguments(int argc, char* argv[]);

// `folder` followed by the platform's separator, unless it already ends in one (a root does).
QString folderPrefix(const QString& folder);

// A folder as a person reads it on a line too short for paths: the home folder as "~" and a
// folder below it as "~/…" on Unix, where that is how people write them; elsewhere as given.
QString homeShortened(const QString& nativeFolder);

// An absolute Windows path with backslashes in the form that reaches past MAX_PATH's 260
// characters: "\\?\C:\…" or "\\?\UNC\server\share\…". A path already in that form, a device
// path and anything not absolute stay as they are.
QString extendedLengthPath(const QString& absoluteNative);

// The name of the entry in `folder` that equals `name` without regard to case; the exact
// match wins when several differ only by case. Empty when there is none.
QString findNameCaseBlind(const QString& folder, const QString& name);

// The program `name` in `folder`, found case-blind, with the extensions a program has on this
// system (none on Linux; .exe, .com, .bat, .cmd on Windows). Empty when there is none.
QString findProgramCaseBlind(const QString& folder, const QString& name);

// Length of a regular file; nullopt when it is missing or no regular file.
std::optional<qint64> fileLength(const QString& path);

// What tells that a file was changed without reading it: its length and its times of change.
struct FileStamp
{
    qint64 length = 0;
    qint64 modified = 0; // nanoseconds, as the system keeps them
    qint64 changed = 0;  // of its status too, where the system keeps that; 0 elsewhere
    // The file's number on its device, where the system tells it (0 elsewhere): a file put in
    // its place within the clock's step is another file all the same.
    qint64 identity = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// nullopt when it is missing or no regular file.
std::optional<FileStamp> fileStamp(const QString& path);

// The regular files of `folder` whose names end in one of `suffixes` whatever their case, in
// the order of their names, each named as decodeFileName gives it: a name that is not UTF-8 is
// listed too, and opens.
QStringList filesEndingIn(const QString& folder, const QStringList& suffixes);

// Sorts file names the way a user reads them: case-blind, numbers by value.
void sortNames(QStringList& names);
