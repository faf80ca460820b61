// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// A list as a message box shows it, a line each: at most 20 lines, then `more` of how many were
// left out ("and 7 more files"), since a box taller than the screen hides its buttons.
QString boxLines(const QStringList& lines, const std::function<QString(int left)>& more);

// A text from outside on one line, as a terminal would show it: a line break, a tab or another
// control character is written as an escape, so that it can neither start a row of its own
// nor work on the terminal that shows it.
QString oneLine(const QString& text);
