/*
 * Checks the collected games before packing and words the window's question about them. checkPack
 * reads each header against the menu area. A serious verdict makes the game a concern and skips
 * the DAT lookup; otherwise a DAT bad dump is a concern. packQuestion names each concern by its
 * file name.
 */
#include "PackCheck.h"

#include "rom/RomFile.h"

#include <QFileInfo>

namespace {

// A box taller than the screen hides its buttons.
constexpr qsizetype MostNamed = 20;

} // namespace

PackCheck checkPack(const QStringList& games, const QByteArray& menuArea,
                    const DatCatalogue& catalogue)
{
    PackCheck check;
    for (const QString& path : games) {
        RomReport report = readRom(path, menuArea);
        if (isSerious(report.verdict)) {
            check.concerns.append({path, verdictText(report.verdict)});
            continue;
        }
        lookUpDump(report, catalogue);
        if (report.dat && report.dat->verdict == DatVerdict::BadDump)
            check.concerns.append({path, datVerdictText(*report.dat)});
    }
    return check;
}

QString concernLine(const QString& name, const PackConcern& concern)
{
    return QStringLiteral("%1: %2").arg(name, concern.text);
}

QString packQuestion(const PackCheck& check)
{
    QStringList lines;
    for (const PackConcern& concern : check.concerns) {
        // With 25 concerns, 20 lines are named and then "and 5 more". With exactly 20, the loop
        // ends before this check is reached again.
        if (lines.size() == MostNamed) {
            lines.append(QStringLiteral("and %1 more").arg(check.concerns.size() - MostNamed));
            break;
        }
        lines.append(concernLine(QFileInfo(concern.game).fileName(), concern));
    }
    return QStringLiteral("These files will not work as games on the card:\n\n%1")
        .arg(lines.join(u'\n'));
}
