// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <functional>

// A system error code; 0 when the call succeeded.
using SystemError = quint32;

// Tries `attempt` again while it fails for a reason `isBusy` names (a virus scanner, an indexer
// or a sync client holding a new file for a moment), waiting longer each time, about a second
// in all. Gives the last attempt's error. `wait` sleeps that many milliseconds.
SystemError retryWhileBusy(const std::function<SystemError()>& attempt,
                           const std::function<bool(SystemError)>& isBusy,
                           const std::function<void(int milliseconds)>& wait);
