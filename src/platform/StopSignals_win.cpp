// SPDX-License-Identifier: GPL-3.0-or-later
// Windows sends no such signals to a program.
#include "platform/StopSignals.h"

struct StopSignals::Handlers
{
};

StopSignals::StopSignals(QObject* parent) : QObject(parent) {}

StopSignals::~StopSignals() = default;

QString StopSignals::name(int signal)
{
    return tr("signal %1").arg(signal);
}
