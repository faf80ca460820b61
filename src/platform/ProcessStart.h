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
