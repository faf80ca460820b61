// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The card folder the user chose in the window, kept in the user's configuration between runs
// (vexo-dorvel/dorvel.ini, as INI on every system); dorvel-cli reads it too. A settings file
// that is not a regular file of sensible size is passed over, said once on standard error.
QString rememberedCardFolder();
void rememberCardFolder(const QString& folder);
