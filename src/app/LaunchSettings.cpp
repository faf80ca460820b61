#include "LaunchSettings.h"

#include "platform/FileNames.h"
#include "platform/Platform.h"

#include <QFile>
#include <QSaveFile>

void restoreLaunchSettings(const Platform& platform, const QString& programFolder)
{
    const QString settings = platform.findFile(programFolder, QStringLiteral("gbt.pif"));
    if (!settings.isEmpty()) {
        QFile probe(settings);
        if (probe.open(QIODevice::ReadOnly))
            return;
    }

    QFile backup(platform.findFile(programFolder, QStringLiteral("Gbt.BIF")));
    if (backup.fileName().isEmpty() || !backup.open(QIODevice::ReadOnly))
        return;
    QSaveFile restored(settings.isEmpty() ? folderPrefix(programFolder) + QStringLiteral("Gbt.PIF")
                                          : settings);
    if (!restored.open(QIODevice::WriteOnly))
        return;
    const QByteArray content = backup.readAll();
    if (backup.error() == QFileDevice::NoError && restored.write(content) == content.size())
        restored.commit();
}
