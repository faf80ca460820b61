// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessStart.h"

void prepareThreadEnds()
{
    // Threads end cleanly here.
}
