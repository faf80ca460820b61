// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/selection/HeaderScan.h"

#include "core/rom/ArchivedGame.h"
#include "core/rom/ImageGames.h"
#include "core/rom/RomVerdict.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace {

// This file's texts, under one name for translators.
class Text
{
    // Gives tr() the context HeaderScan for every text below.
    Q_DECLARE_TR_FUNCTIONS(HeaderScan)
};

} // namespace

RomReport scanGame(const QString& path, const QByteArray& menuArea, const DatCatalogue* catalogue)
{
    // Without a catalogue only the header is read; a dump check needs every byte.
    RomReport report = readRom(path, menuArea, catalogue ? RomRead::WholeFile : RomRead::Header);
    if (catalogue)
        lookUpDump(report, *catalogue);
    return report;
}

std::optional<RomReport> archiveFault(const QString& path, const QByteArray& menuArea)
{
    if (!isArchiveName(path))
        return std::nullopt;
    // A report already unreadable from its header read is left to that read; only one that turns
    // unreadable in unpackArchived is given back.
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
    // For a bad dump the header's verdict is kept only when serious: a bad dump with a minor
    // verdict shows just the catalogue's words, and a serious one shows both, joined by '; '.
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

QString imageNote(const QString& path)
{
    if (const std::optional<ImageGameName> name = imageGameName(path)) {
        const QList<ImageGame> games = rememberedGames(name->image);
        // The number counts from 1, so game 2 is games[1]; a number past the remembered games
        // gives no note.
        if (name->number < 1 || name->number > games.size())
            return {};
        return Text::tr("Game %1 of the pack image %2, at %3.")
            .arg(name->number)
            .arg(QFileInfo(name->image).fileName(), hexOffset(games[name->number - 1].offset));
    }
    const std::shared_ptr<const WalkedImage> walked = rememberedWalk(path);
    if (!walked)
        return {};
    const ImageContents& contents = walked->contents;
    const int count = int(contents.games.size());
    QString note =
        count == 1 ? Text::tr("A pack image: its one game is listed beneath it.")
                   : Text::tr("A pack image: its %n games are listed beneath it.", nullptr, count);
    if (contents.stop != WalkStop::End)
        note += u' ' + Text::tr("The walk stopped at %1: %2; nothing past it is listed.")
                           .arg(hexOffset(contents.stoppedAt), stopReason(contents));
    return note;
}

DumpLookUp dumpLookUpFor(const DatCatalogue& catalogue, const std::function<qint64()>& folderBytes)
{
    if (catalogue.holdsNoGame())
        return DumpLookUp::Nobody;
    // Strictly greater: a folder of exactly 256 MiB is still scanned, while one of 300 MiB is
    // looked up on demand.
    return folderBytes() > WholeFolderBytes ? DumpLookUp::OnDemand : DumpLookUp::Scan;
}
