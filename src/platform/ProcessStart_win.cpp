// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessStart.h"

#include <QByteArray>

void prepareThreadEnds()
{
    // Read by Qt at the first expression; a user's own setting wins.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_REGEXP_JIT"))
        qputenv("QT_ENABLE_REGEXP_JIT", QByteArrayLiteral("0"));
}
