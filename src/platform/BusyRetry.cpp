// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BusyRetry.h"

#include <array>

namespace {

// 1030 ms in all: long enough for a scan of a new image, short enough not to seem hung.
constexpr std::array WaitsMs = {10, 20, 40, 80, 160, 320, 400};

} // namespace

SystemError retryWhileBusy(const std::function<SystemError()>& attempt,
                           const std::function<bool(SystemError)>& isBusy,
                           const std::function<void(int milliseconds)>& wait)
{
    SystemError error = attempt();
    for (const int ms : WaitsMs) {
        if (error == 0 || !isBusy(error))
            break;
        wait(ms);
        error = attempt();
    }
    return error;
}
