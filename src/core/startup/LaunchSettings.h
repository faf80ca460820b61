// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Platform;

// The largest backup restored.
inline constexpr qint64 LaunchSettingsMostBytes = 1024 * 1024;

// The transfer program reads its launch settings from "gbt.pif" beside it; when that file
// cannot be opened it is put back from the backup "Gbt.BIF". Fails silently, but for a backup
// larger than LaunchSettingsMostBytes, which is left alone with a line on standard error: the
// program starts all the same.
void restoreLaunchSettings(const Platform& platform, const QString& programFolder);
