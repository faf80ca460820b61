// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// The sender: a process of its own, in a session of its own, that carries out one send for the
// window or dorvel-cli and sees it to its end whatever becomes of them. It is the program that
// asked, started again with one argument, so no other program need be found; it reads the
// order from its standard input, tells the events of the send on its standard output, and
// writes the send's record to the log itself.
//
// When the one who asked stops watching (it says so on the way out, or goes away: closed,
// killed, its display lost, crashed), the run under way finishes as it would have, nothing
// reads or stops it, and no load follows an erase that nobody watches: the log, and the next
// start of the window, say the card was left blank.
namespace Sender {

// The argument that makes a program the sender.
inline constexpr char Argument[] = "--carry-out-send";

// Whether the command line asks for the sender; checked before the program makes its
// application object, since the sender needs neither a window nor a display.
bool isAsked(int argc, char* argv[]);

// Runs the sender; the status it ends with.
int run(int argc, char* argv[]);

} // namespace Sender

// What the window says at its next start when the last send erased the card and left it blank
// because nobody watched it go on; the note is said once. Nullopt when there is none.
std::optional<QString> takeLeftBlankNote(const QString& logPath);
