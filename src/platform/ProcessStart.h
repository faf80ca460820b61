// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Called first in main, before any thread or regular expression: on Windows, turns off the
// just-in-time compiler of Qt's regular expressions. Its stack lives in thread-local storage
// whose cleanup at a thread's end crashes under MinGW, and the process then never ends after
// its window has closed. Our expressions are small; they run as fast without it.
void prepareThreadEnds();

// Whether a process of that id runs on this machine now. Ids are reused, so this is a good
// guess for a process known to have run lately, no more.
bool processRuns(long long pid);

// What the send's processes need of the system, kept here so that the code above asks for it
// the same way everywhere.

// Reads our standard input as it comes: the bytes read, 0 at its end, or -1.
long long readStandardInput(char* data, long long most);
// Writes all of `size` bytes to the descriptor; false once nobody reads.
bool writeAllTo(int descriptor, const char* data, long long size);
// Makes us a sender: binary streams where text ones are the default; a reader that goes away
// must not end us (SIGPIPE is ignored; the programs started get the default back); events
// leave by a descriptor of their own, and descriptor 1 goes nowhere. The descriptor the events
// are to be written to.
int prepareSenderStreams();
// A descriptor handed down to us is not handed on to every program we start.
void keepFromChildren(long long descriptor);
// A copy of our standard input for a program we start to read; -1 where none can be made or
// handed down.
long long copyOfStandardInput();
void closeDescriptor(long long descriptor);

class QProcess;
// The process starts in a session (a process group on Windows) of its own, so that a
// terminal's Ctrl+C and hang-up reach us and never it; `input`, when not -1, is handed to it.
void startInOwnSession(QProcess& process, long long input);
// The process reads `input` as its standard input, beside what its start sets up already.
void handStandardInput(QProcess& process, long long input);
// Its window, if it has one, starts minimised.
void startMinimized(QProcess& process);
