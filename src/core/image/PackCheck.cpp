// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/image/PackCheck.h"

#include "card/CartridgeSupport.h"
#include "core/BoxLines.h"
#include "core/rom/RomFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <numeric>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(PackCheck)
};

// A note names at most this many games, then tells how many more there are.
constexpr qsizetype MostNamedInANote = 10;

// "A, B, C and 7 more", by file name: a note may name thousands of games.
QString namesText(const QStringList& paths, qsizetype most)
{
    QStringList names;
    // With 13 paths and most 10, the first 10 file names are joined and the rest are told as "and
    // 3 more".
    for (const QString& path : paths.first(std::min(most, paths.size())))
        names.append(QFileInfo(path).fileName());
    const QString shown = names.join(QStringLiteral(", "));
    return paths.size() <= most
               ? shown
               : Text::tr("%1 and %n more", nullptr, int(paths.size() - most)).arg(shown);
}

} // namespace

bool PackCheck::hasSerious() const
{
    // True as soon as one concern is serious.
    return std::any_of(concerns.begin(), concerns.end(),
                       [](const PackConcern& concern) { return concern.serious; });
}

// Sorts each game into lists by what it will meet on the card, then turns every non-empty list
// into one concern. Only games that will not run, or are colour-only behind a monochrome menu, get
// a serious concern of their own.
QList<PackConcern> packNotes(const QList<NotedGame>& games, const std::optional<MenuMode>& menu)
{
    QStringList saving, colourOnly, withoutColour, withoutPalettes, withoutSgb, clock;
    QStringList willNotRun;
    // By mapper family, in the order first met.
    QList<std::pair<QString, QStringList>> mayNotRun;
    for (const NotedGame& game : games) {
        const GameTraits& traits = game.traits;
        const CartridgeFeatures features = traits.features();
        const std::optional<CardSupport> support = cardSupport(traits.cartridgeType);
        // A game that will not run gets only that one note; every other check is skipped for it.
        if (support == CardSupport::WillNotRun) {
            willNotRun.append(game.game);
            continue;
        }
        // Games that may not run are grouped by mapper family, so each family gets one note.
        if (support == CardSupport::MayNotRun) {
            const QString family = QString::fromLatin1(mapperFamily(traits.cartridgeType));
            auto found = std::find_if(mayNotRun.begin(), mayNotRun.end(),
                                      [&](const auto& kind) { return kind.first == family; });
            // A family met for the first time is appended with an empty list; insert returns the
            // place of the new entry.
            if (found == mayNotRun.end())
                found = mayNotRun.insert(mayNotRun.end(), {family, {}});
            found->second.append(game.game);
        }
        if (features.saves.kept())
            saving.append(game.game);
        // Without a menu mode, the colour notes and the Super Game Boy note are not given.
        if (menu) {
            // These three cases exclude each other, so each game falls under at most one:
            // colour-only, wants colour, or no colour behind a colour menu. The Super Game Boy
            // test is independent of them.
            if (!menu->colour && traits.colourOnly())
                colourOnly.append(game.game);
            else if (!menu->colour && traits.wantsColour())
                withoutColour.append(game.game);
            else if (menu->colour && !traits.wantsColour())
                withoutPalettes.append(game.game);
            if (traits.sgb && !menu->sgb)
                withoutSgb.append(game.game);
        }
        if (features.clock.value_or(false))
            clock.append(game.game);
    }

    QList<PackConcern> notes;
    for (const QString& game : willNotRun)
        notes.append({{game},
                      Text::tr("will not run on this card: it needs hardware the card "
                               "does not have"),
                      true,
                      {}});
    // The console cannot start a colour-only game in monochrome mode: it will not work.
    for (const QString& game : colourOnly)
        notes.append(
            {{game}, Text::tr("will not run behind the monochrome menu (colour only)"), true, {}});
    // Adds one non-serious concern naming every game in the list, with its brief for the one-line
    // summary. An empty list adds nothing.
    const auto note = [&notes](const QStringList& named, const QString& text,
                               const QString& brief) {
        if (!named.isEmpty())
            notes.append({named, text, false, brief});
    };
    // One game keeps its saves to itself.
    if (saving.size() >= 2)
        note(saving,
             Text::tr("%n games keep saves; on a card whose save memory all games "
                      "share, saving in one can overwrite another's",
                      nullptr, int(saving.size())),
             Text::tr("%n keep saves", nullptr, int(saving.size())));
    note(withoutColour, Text::tr("runs without colour behind the monochrome menu"),
         Text::tr("%n without colour", nullptr, int(withoutColour.size())));
    note(withoutPalettes,
         Text::tr("runs without the compatibility palettes behind the colour menu"),
         Text::tr("%n without palettes", nullptr, int(withoutPalettes.size())));
    note(withoutSgb,
         Text::tr("loses its Super Game Boy features: the menu's header does "
                  "not enable them"),
         Text::tr("%n without Super Game Boy features", nullptr, int(withoutSgb.size())));
    for (const auto& [family, named] : mayNotRun)
        note(named,
             Text::tr("%1: may not run on this card (its mapper works like MBC5); a patch to "
                      "MBC5 helps")
                 .arg(family),
             Text::tr("%n may not run (%1)", nullptr, int(named.size())).arg(family));
    // The clock note is given only when the card has no clock.
    if (!CardHasClock)
        note(clock, Text::tr("its clock will not run (the card has no clock)"),
             Text::tr("%n with a clock", nullptr, int(clock.size())));
    return notes;
}

QList<RomReport> readPackGames(const QStringList& games, const QByteArray& menuArea)
{
    // The games are read in parallel, and the reports come back in the same order as the paths.
    return QtConcurrent::blockingMapped(games, [&menuArea](const QString& path) {
        RomReport report = readRom(path, menuArea);
        // What only an archive's end tells is told here, not first by the write.
        unpackArchived(report);
        return report;
    });
}

void lookUpDumps(QList<RomReport>& reports, const DatCatalogue& catalogue,
                 const QList<std::optional<CopiedCrc>>& copied)
{
    // A lookup may read a whole game: the games are read on every core.
    QList<qsizetype> indexes(reports.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    // Indexes are mapped rather than the reports themselves, so each report stays matched with its
    // entry in `copied`.
    QtConcurrent::blockingMap(indexes, [&](qsizetype i) {
        RomReport& report = reports[i];
        // Reports already found serious, or already matched in the catalogue, are not looked up
        // again.
        if (isSerious(report.verdict) || report.dat)
            return;
        // A CRC32 summed from other bytes than the file now holds is no answer.
        const std::optional<CopiedCrc> crc = copied.value(i);
        lookUpDump(report, catalogue,
                   crc && crc->length == report.length ? std::optional(crc->crc32) : std::nullopt);
    });
}

// Serious reports and bad dumps become serious concerns. Only reports judged Good are passed on to
// packNotes.
PackCheck judgePack(const QList<RomReport>& reports, const QByteArray& menuArea)
{
    PackCheck check;
    QList<NotedGame> good;
    for (const RomReport& report : reports) {
        if (isSerious(report.verdict)) {
            // Why a file could not be read is what the user can mend.
            const QString text = report.fault
                                     ? QStringLiteral("%1 (%2)").arg(verdictText(report.verdict),
                                                                     report.fault->reason)
                                     : verdictText(report.verdict);
            check.concerns.append({{report.path}, text, true, {}});
        } else if (isBadDump(report))
            check.concerns.append({{report.path}, datVerdictText(*report.dat), true, {}});
        else if (report.verdict == RomVerdict::Good)
            good.append({report.path, gameTraits(*report.header)});
    }
    check.concerns.append(packNotes(good, menuMode(menuArea)));
    // The serious ones in the order of the games, whatever found them; then the notes.
    QHash<QString, qsizetype> order;
    // Walking backwards means the earliest index wins when a path appears twice, since insert
    // replaces the value already stored.
    for (qsizetype i = reports.size() - 1; i >= 0; --i)
        order.insert(reports[i].path, i);
    // Serious concerns come before the others and are ordered by their first game's place. Two
    // non-serious concerns never compare as less, so the stable sort keeps them in the order
    // packNotes gave.
    std::stable_sort(check.concerns.begin(), check.concerns.end(),
                     [&order](const PackConcern& a, const PackConcern& b) {
                         if (a.serious != b.serious)
                             return a.serious;
                         return a.serious &&
                                order.value(a.games.first()) < order.value(b.games.first());
                     });
    return check;
}

PackCheck checkPack(const QStringList& games, const QByteArray& menuArea,
                    const DatCatalogue& catalogue, const QList<std::optional<DatMatch>>& lookedUp)
{
    QList<RomReport> reports = readPackGames(games, menuArea);
    // An empty optional past the end of lookedUp means no earlier match for that game.
    for (qsizetype i = 0; i < reports.size(); ++i)
        reports[i].dat = lookedUp.value(i);
    // No precomputed CRCs are passed here, so every lookup works from the file's own bytes.
    lookUpDumps(reports, catalogue);
    return judgePack(reports, menuArea);
}

QString concernLine(const PackConcern& concern, const QString& names)
{
    // A serious concern puts the names first, as in "a.gb: text"; a note puts its text first and
    // the names after.
    return concern.serious ? QStringLiteral("%1: %2").arg(names, concern.text)
                           : QStringLiteral("%1: %2").arg(concern.text, names);
}

QString notesText(const QList<PackConcern>& concerns)
{
    QStringList lines;
    for (const PackConcern& concern : concerns) {
        if (!concern.serious)
            lines.append(concernLine(concern, namesText(concern.games, MostNamedInANote)));
    }
    if (lines.isEmpty())
        return {};
    // An empty string means there are no notes, which lets packQuestion leave that part out.
    return Text::tr("What the games will meet on the card:\n\n%1").arg(lines.join(u'\n'));
}

QString notesLine(const QList<PackConcern>& concerns)
{
    // All serious concerns together make a single brief, "N will not run", ahead of the notes'
    // briefs.
    const auto serious = std::count_if(concerns.begin(), concerns.end(),
                                       [](const PackConcern& concern) { return concern.serious; });
    QStringList briefs;
    if (serious > 0)
        briefs.append(Text::tr("%n will not run", nullptr, int(serious)));
    for (const PackConcern& concern : concerns) {
        if (!concern.serious && !concern.brief.isEmpty())
            briefs.append(concern.brief);
    }
    if (briefs.isEmpty())
        return {};
    return Text::tr("On the card: %1").arg(briefs.join(QStringLiteral("; ")));
}

// Each serious concern shows only its first file name, and boxLines caps the list at 20 lines. The
// notes follow after a blank line.
QString packQuestion(const PackCheck& check)
{
    QStringList serious;
    for (const PackConcern& concern : check.concerns) {
        if (concern.serious)
            serious.append(concernLine(concern, namesText(concern.games, 1)));
    }

    QStringList parts;
    if (!serious.isEmpty())
        parts << Text::tr("These files will not work as games on the card:\n\n%1")
                     .arg(boxLines(
                         serious, [](int left) { return Text::tr("and %n more", nullptr, left); }));
    if (const QString notes = notesText(check.concerns); !notes.isEmpty())
        parts << notes;
    return parts.join(QStringLiteral("\n\n"));
}
