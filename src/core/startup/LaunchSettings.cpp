// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/LaunchSettings.h"

#include "platform/Platform.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QtDebug>
#include <algorithm>
#include <array>

void restoreLaunchSettings(const Platform& platform, const QString& programFolder)
{
    // Opened without blocking: a named pipe of that name must not hold up the start.
    InputFile probe;
    if (probe.open(platform.pathIn(programFolder, QStringLiteral("gbt.pif"))))
        return;

    const QString backupPath = platform.pathIn(programFolder, QStringLiteral("Gbt.BIF"));
    InputFile backup;
    if (!backup.open(backupPath))
        return;
    // Launch settings take a few hundred bytes. Anything much larger is not a backup of them,
    // and copying it would hold up the window and might fill the disk.
    if (backup.size() > LaunchSettingsMostBytes) {
        qWarning().noquote() << QStringLiteral("%1 is %2 bytes, more than launch settings ever "
                                               "take; Gbt.PIF was not restored from it")
                                    .arg(QDir::toNativeSeparators(backupPath))
                                    .arg(backup.size());
        return;
    }
    // An unreadable "gbt.pif" found case-blind is the one replaced; anything but a file of
    // that name is left alone.
    OutputFile restored;
    if (!restored.open(platform.pathIn(programFolder, QStringLiteral("Gbt.PIF"))))
        return;
    std::array<char, 64 * 1024> chunk;
    for (qint64 left = backup.size(); left > 0;) {
        const qint64 length = std::min(left, qint64(chunk.size()));
        if (!backup.read(chunk.data(), length) || !restored.write(chunk.data(), length))
            return;
        left -= length;
    }
    restored.commit();
}
