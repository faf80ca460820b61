// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>

// Passes bytes on to our standard output from a thread of its own, so that a reader that is
// slow, stopped or gone never holds up the caller. While the reader is more than a bound behind,
// what comes is dropped, and a line where it would have been says how much. Called from one
// thread only.
namespace OutputRelay {

void passOn(QByteArrayView bytes);

// Waits until what was passed on has been written, or `milliseconds` have passed; true when it
// has been written.
bool settle(int milliseconds);

} // namespace OutputRelay
