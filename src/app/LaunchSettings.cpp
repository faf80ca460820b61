#include "LaunchSettings.h"

#include "platform/Platform.h"

#include <QFile>
#include <QSaveFile>

void restoreLaunchSettings(const Platform& platform, const QString& programFolder)
{
    QFile probe(platform.pathIn(programFolder, QStringLiteral("gbt.pif")));
    if (probe.open(QIODevice::ReadOnly))
        return;

    QFile backup(platform.pathIn(programFolder, QStringLiteral("Gbt.BIF")));
    if (!backup.open(QIODevice::ReadOnly))
        return;
    // An unreadable "gbt.pif" found case-blind is the one replaced.
    QSaveFile restored(platform.pathIn(programFolder, QStringLiteral("Gbt.PIF")));
    if (!restored.open(QIODevice::WriteOnly))
        return;
    const QByteArray content = backup.readAll();
    if (backup.error() == QFileDevice::NoError && restored.write(content) == content.size())
        restored.commit();
}
