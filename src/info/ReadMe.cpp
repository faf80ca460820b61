#include "ReadMe.h"

#include "platform/Platform.h"

void viewReadMe(Platform& platform, const QString& programFolder)
{
    // A missing file is the editor's to report.
    platform.openTextFile(platform.pathIn(programFolder, QStringLiteral("ReadMe.TXT")));
}
