// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The folder where the tool keeps the record of its work between runs, made on first use:
// $XDG_STATE_HOME/vexo-dorvel, by default ~/.local/state/vexo-dorvel (on Windows the user's
// local application data). Nothing here creates it.
QString stateFolder();

// The folder for what the tool can always work out again, and reads faster than it works out:
// $XDG_CACHE_HOME/vexo-dorvel, by default ~/.cache/vexo-dorvel (on Windows under the user's
// local application data); empty when the system names no such place. Nothing here creates it.
QString cacheFolder();

// The folder for what the tool lays out for the user to keep or change, such as the demo card
// folder: $XDG_DATA_HOME/vexo-dorvel, by default ~/.local/share/vexo-dorvel (on Windows the
// user's local application data). Nothing here creates it.
QString dataFolder();

// The system's shared data folders, where other packages install what the tool reads:
// $XDG_DATA_DIRS, by default /usr/local/share and /usr/share; on Windows only what that
// variable names. Relative parts are left out, as the base directory rule says.
QStringList sharedDataFolders();
