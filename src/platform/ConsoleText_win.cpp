// SPDX-License-Identifier: GPL-3.0-or-later
// Standard streams on Windows: UTF-16 to a console, UTF-8 to a file or pipe, bytes past the C
// library's text mode, and the console of whoever started a window program.
#include "platform/ConsoleText.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

bool writeConsole(HANDLE console, const QString& text)
{
    DWORD written = 0;
    return WriteConsoleW(console, text.utf16(), DWORD(text.size()), &written, nullptr) &&
           written == DWORD(text.size());
}

} // namespace

bool writeText(std::FILE* stream, const QString& text)
{
    // Not the ANSI code page the C library would use: it has no "ポ" and prints "?".
    const HANDLE handle = HANDLE(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        if (std::fflush(stream) != 0)
            return false;
        return writeConsole(handle, text);
    }
    return std::fputs(text.toUtf8().constData(), stream) != EOF;
}

bool writeToStarter(std::FILE* stream, const QString& text)
{
    // A window program has no stream unless it was given one: a file or a pipe.
    const HANDLE given = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (given != nullptr && given != INVALID_HANDLE_VALUE && _fileno(stream) >= 0)
        return writeText(stream, text) && std::fflush(stream) == 0;
    // Started from a console, it prints there; from Explorer or a link, there is none.
    static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (!attached)
        return false;
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return false;
    // The console's prompt came back when we started: the text begins on a line of its own.
    const bool wrote = writeConsole(console, u'\n' + text);
    CloseHandle(console);
    return wrote;
}

void readStandardInputAsBytes()
{
    _setmode(_fileno(stdin), _O_BINARY);
}

bool writeBytes(std::FILE* stream, QByteArrayView bytes)
{
    // Past the C library's text mode, to the system's own handle.
    if (std::fflush(stream) != 0)
        return false;
    const HANDLE handle = HANDLE(_get_osfhandle(_fileno(stream)));
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD wrote = 0;
        if (!WriteFile(handle, data, DWORD(std::min<qsizetype>(left, 1 << 20)), &wrote, nullptr) ||
            wrote == 0)
            return false;
        data += wrote;
        left -= wrote;
    }
    return true;
}
