// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes chosen system calls of the test process fail, for the faults a healthy disk never
// shows: a full share, a failing card, a file system without O_TMPFILE. Linked into a test
// ahead of the C library, so its calls are the ones the whole process makes.
//
// Calls, by the names used below:
//   "write", "fdatasync", "fsync"  on descriptors above 2 (the test's own output goes through)
//   "close"                        on descriptors above 2 open for writing; the descriptor is
//                                  closed all the same, as Linux does
//   "rename"                       rename, renameat, renameat2
//   "linkat"                       linkat
//   "tmpfile"                      open and openat with O_TMPFILE
//   "fchmod", "fchown", "fsetxattr"  what a file system without modes, owners or attributes
//                                  refuses
extern "C" {

// From now on, call number `nth` of `call` (counted from 1 at this point), or every one when
// `nth` is 0, fails with `error`. Each call keeps its own fault; setting one again replaces it.
void dorvel_fault_set(const char* call, int error, int nth);

// Lets every call through again and starts every count anew.
void dorvel_fault_clear(void);

// How many calls of `call` were made since it was last set or cleared, failed ones included.
int dorvel_fault_count(const char* call);

// Runs `hook` with the path before every open and openat (not for opens the hook makes);
// null removes it. A test swaps a file here between a program's checks and its open.
void dorvel_fault_before_open(void (*hook)(const char* path));
}
