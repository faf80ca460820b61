// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/selection/HeaderScan.h"

#include "core/rom/ArchivedGame.h"
#include "core/rom/RomVerdict.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(HeaderScan)
};

} // namespace

RomReport scanGame(const QString& path, const QByteArray& menuArea, const DatCatalogue* catalogue)
{
    RomReport report = readRom(path, menuArea, catalogue ? RomRead::WholeFile : RomRead::Header);
    if (catalogue)
        lookUpDump(report, *catalogue);
    return report;
}

std::optional<RomReport> archiveFault(const QString& path, const QByteArray& menuArea)
{
    if (!isArchiveName(path))
        return std::nullopt;
    RomReport report = readRom(path, menuArea);
    if (report.verdict == RomVerdict::Unreadable)
        return std::nullopt;
    unpackArchived(report);
    return report.verdict == RomVerdict::Unreadable ? std::optional(report) : std::nullopt;
}

ListedVerdict listedVerdict(const RomReport& report)
{
    const bool badDump = isBadDump(report);
    QStringList told;
    if (!badDump || isSerious(report.verdict))
        told.append(verdictText(report.verdict));
    if (badDump)
        told.append(datVerdictText(*report.dat));
    QString description = told.join(QStringLiteral("; "));
    const bool warn = willNotWork(report);
    if (warn)
        description.prepend(Text::tr("Warning: "));
    return {description, warn};
}

DumpLookUp dumpLookUpFor(const DatCatalogue& catalogue, const std::function<qint64()>& folderBytes)
{
    if (catalogue.holdsNoGame())
        return DumpLookUp::Nobody;
    return folderBytes() > WholeFolderBytes ? DumpLookUp::OnDemand : DumpLookUp::Scan;
}
