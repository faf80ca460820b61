// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The demo card folder, laid out afresh for a round with no card at hand: the sample games, a
// menu template and the simulated transfer program, in the user's data folder
// (vexo-dorvel/demo), by the prepare-demo program installed or built beside the tool.
struct DemoLayout
{
    QString folder;
    QString fault; // why it could not be laid out; empty when it was
};

DemoLayout layOutDemo();
