// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// The card folder the user chose in the window, kept in the user's configuration between runs
// (vexo-dorvel/dorvel.ini, as INI on every system); dorvel-cli reads it too. A settings file
// that is not a regular file of sensible size is passed over, said once on standard error.
QString rememberedCardFolder();
void rememberCardFolder(const QString& folder);
// The card's size in Mbit the user chose last in the window, beside its folder; nullopt when
// none was kept (or what was kept is no size).
std::optional<int> rememberedCardMbit();
void rememberCardMbit(int mbit);
