// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Platform;
class QWidget;

// Opens the program folder's ReadMe.TXT in the system's text editor and returns at once. Where
// no program opens text files, the file shows in a viewer of our own over `window` instead.
void viewReadMe(Platform& platform, const QString& programFolder, QWidget* window);
