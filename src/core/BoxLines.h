// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// A list as a message box shows it, a line each: at most 20 lines, then `more` of how many were
// left out ("and 7 more files"), since a box taller than the screen hides its buttons.
QString boxLines(const QStringList& lines, const std::function<QString(int left)>& more);
