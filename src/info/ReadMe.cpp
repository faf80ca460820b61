#include "ReadMe.h"

#include "platform/FileNames.h"
#include "platform/Platform.h"

void viewReadMe(Platform& platform, const QString& programFolder)
{
    const QString name = QStringLiteral("ReadMe.TXT");
    QString path = platform.findFile(programFolder, name);
    // A missing file is the editor's to report.
    if (path.isEmpty())
        path = folderPrefix(programFolder) + name;
    platform.openTextFile(path);
}
