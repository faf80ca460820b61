// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ConsoleText.h"

#include "platform/FileNames.h"

#include <algorithm>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

bool writeText(std::FILE* stream, const QString& text)
{
#ifdef Q_OS_WIN
    // Not the ANSI code page the C library would use: it has no "ポ" and prints "?".
    const HANDLE handle = HANDLE(_get_osfhandle(_fileno(stream)));
    // GetConsoleMode succeeds only for a console handle, so a redirected file or pipe falls
    // through to the UTF-8 write below.
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        // Text still buffered in the C stream must come out before this direct write, not after
        // it.
        if (std::fflush(stream) != 0)
            return false;
        DWORD written = 0;
        // WriteConsoleW counts UTF-16 units, as QString::size does, so a surrogate pair counts as
        // two on both sides.
        return WriteConsoleW(handle, text.utf16(), DWORD(text.size()), &written, nullptr) &&
               written == DWORD(text.size());
    }
    return std::fputs(text.toUtf8().constData(), stream) != EOF;
#else
    return std::fputs(encodeFileName(text).constData(), stream) != EOF;
#endif
}

void readStandardInputAsBytes()
{
#ifdef Q_OS_WIN
    // Only standard input changes mode; output keeps text mode, which writeBytes goes past.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
}

bool writeBytes(std::FILE* stream, QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    // Past the C library's text mode, to the system's own handle.
    if (std::fflush(stream) != 0)
        return false;
    const HANDLE handle = HANDLE(_get_osfhandle(_fileno(stream)));
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD wrote = 0;
        // Pieces of at most 1 << 20 bytes keep each count within a DWORD; a write of zero bytes
        // counts as a failure, so the loop cannot spin.
        if (!WriteFile(handle, data, DWORD(std::min<qsizetype>(left, 1 << 20)), &wrote, nullptr) ||
            wrote == 0)
            return false;
        data += wrote;
        left -= wrote;
    }
    return true;
#else
    // The flush makes the bytes leave before this returns.
    return std::fwrite(bytes.data(), 1, size_t(bytes.size()), stream) == size_t(bytes.size()) &&
           std::fflush(stream) == 0;
#endif
}
