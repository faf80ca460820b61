// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The tool's icon, a flash cartridge, at every size it was rendered at, so that the title bar,
// the task switcher and the dock each get a sharp picture.
QIcon applicationIcon();
