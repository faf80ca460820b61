// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdio>

// Writes text to standard output or error: a name as the bytes it is; on Windows UTF-8 to a
// file or pipe, and UTF-16 to a console, which shows every character only so. False when the
// text was not written whole.
bool writeText(std::FILE* stream, const QString& text);

// Writes text for whoever started the program, flushed: to standard output or error as
// writeText does. A window program on Windows has them only when given a file or pipe; else
// the console it was started from takes the text. False when there is none (started from
// Explorer or a link): the text must be shown another way.
bool writeToStarter(std::FILE* stream, const QString& text);

// Reads standard input as the bytes sent from here on: Windows' C library reads it as text,
// which drops the CR of each CR LF and ends at the first Ctrl-Z, in a ROM as anywhere.
void readStandardInputAsBytes();

// Writes bytes to standard output or error as they are, flushed: Windows' C library would put
// a second CR before each CR LF a program printed. False when they were not written whole.
bool writeBytes(std::FILE* stream, QByteArrayView bytes);
