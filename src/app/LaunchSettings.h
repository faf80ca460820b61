#pragma once

#include <QString>

class Platform;

// The transfer program reads its launch settings from "gbt.pif" beside it; when that file
// cannot be opened it is put back from the backup "Gbt.BIF". Fails silently: the program
// starts all the same.
void restoreLaunchSettings(const Platform& platform, const QString& programFolder);
