#include "LaunchSettings.h"

#include "platform/Platform.h"
#include "platform/SafeFiles.h"

#include <vector>

void restoreLaunchSettings(const Platform& platform, const QString& programFolder)
{
    // Opened without blocking: a named pipe of that name must not hold up the start.
    InputFile probe;
    if (probe.open(platform.pathIn(programFolder, QStringLiteral("gbt.pif"))))
        return;

    InputFile backup;
    if (!backup.open(platform.pathIn(programFolder, QStringLiteral("Gbt.BIF"))))
        return;
    std::vector<char> content(size_t(backup.size()));
    if (!backup.read(content.data(), qint64(content.size())))
        return;
    // An unreadable "gbt.pif" found case-blind is the one replaced; anything but a file of
    // that name is left alone.
    OutputFile restored;
    if (restored.open(platform.pathIn(programFolder, QStringLiteral("Gbt.PIF"))) &&
        restored.write(content.data(), qint64(content.size())))
        restored.commit();
}
