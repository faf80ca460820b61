// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessStart.h"

#include <QByteArray>
#include <QProcess>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

void prepareThreadEnds()
{
    // Read by Qt at the first expression; a user's own setting wins.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_REGEXP_JIT"))
        qputenv("QT_ENABLE_REGEXP_JIT", QByteArrayLiteral("0"));
}

bool processRuns(long long pid)
{
    if (pid <= 0)
        return false;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    // A zero wait times out only while the process object is unsignalled, that is, while it has
    // not ended.
    const bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return runs;
}

long long readStandardInput(char* data, long long most)
{
    // Descriptor 0 is read as it comes, with no retry loop.
    return _read(0, data, unsigned(most));
}

bool writeAllTo(int descriptor, const char* data, long long size)
{
    while (size > 0) {
        const int wrote = _write(descriptor, data, unsigned(size));
        // A write of zero bytes or an error ends the loop, so it cannot spin.
        if (wrote <= 0)
            return false;
        data += wrote;
        size -= wrote;
    }
    return true;
}

int prepareSenderStreams()
{
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    // Events leave by descriptor 1 itself here. No copy is made, and nothing is sent to a null
    // device.
    return 1;
}

// Handles are not inherited unless asked for: nothing to do, and no input is handed down.
void keepFromChildren(long long) {}

long long copyOfStandardInput()
{
    // -1 tells the callers that no input is handed down.
    return -1;
}

void closeDescriptor(long long) {}

void startInOwnSession(QProcess& process, long long)
{
    // The new group lets a console's Ctrl+C reach us without reaching the program started.
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* args) { args->flags |= CREATE_NEW_PROCESS_GROUP; });
}

void handStandardInput(QProcess&, long long) {}

void startMinimized(QProcess& process)
{
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
        // Without this flag, Windows ignores wShowWindow for the program's first window.
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_SHOWMINIMIZED;
    });
}
