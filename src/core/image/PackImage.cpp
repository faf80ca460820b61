// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/image/PackImage.h"

#include "card/Card.h"
#include "core/image/ChunkedWriter.h"
#include "core/rom/GameInput.h"
#include "core/rom/GameSpan.h"
#include "core/rom/ImageGames.h"
#include "platform/SafeFiles.h"

#include <QCoreApplication>
#include <QSet>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(PackImage)
};

// Puts the summary line into the fault and wraps it, so that a caller gets the top-level message
// and the file-level reason in one value.
std::optional<FileFault> failure(const QString& what, FileFault fault)
{
    fault.what = what;
    return fault;
}

// Which game made the image outgrow the card it was checked against: one of them must have
// grown, since all of them together fitted.
FileFault grownGame(const QStringList& games, const QList<GameSpan>& spans, const CardCheck& check)
{
    const int capacity = capacityMbit(check.card);
    for (qsizetype i = 0; i < spans.size(); ++i) {
        // A game with no recorded length counts as checked at 0 bytes, so any bytes it now has
        // make it the one that grew. For example, checked at 1048576 and now 1048580, it is named
        // with both numbers.
        const qint64 checked = check.lengths.value(i, 0);
        if (spans[i].length > checked)
            return {games[i], Text::tr("Grew from %1 to %2 bytes since it was checked, and "
                                       "the image no longer fits the %3 Mbit card")
                                  .arg(checked)
                                  .arg(spans[i].length)
                                  .arg(capacity)};
    }
    // No game is longer than when it was checked, so the blame falls on the last game by default.
    return {games.last(), Text::tr("Makes the image too big for the %1 Mbit card").arg(capacity)};
}

// Where a header begins within a menu step: the entry point, then the logo the menu looks for.
constexpr qint64 HeaderStart = 0x100;
// Written over a header's bytes from HeaderStart to the header's end, so that the logo no longer
// matches and the menu skips that step.
constexpr char ErasedFlash = '\xFF';

} // namespace

namespace {

// Whether the walk finds a game in the file, as remembered while it is unchanged.
bool isPackImage(const QString& path)
{
    // A remembered walk of the unchanged file answers without opening it again.
    if (rememberedWalk(path))
        return true;
    InputFile file;
    // The walk is tried only on a file that opens; otherwise there is no walk and the answer is
    // false.
    const std::shared_ptr<const WalkedImage> walked =
        file.open(path) ? walkImage(path, file) : nullptr;
    return walked && !walked->contents.games.isEmpty();
}

} // namespace

std::optional<QString> whyTargetIsKept(const QString& targetPath, const QString& templatePath,
                                       const QStringList& games, const QList<KeptFile>& kept)
{
    // The template comes first so that its reason wins. An empty template path never matches,
    // which is how PackWriter::write skips this entry after checking the template itself.
    QList<KeptFile> all{{templatePath, Text::tr("Is the menu template itself")}};
    for (const QString& game : games) {
        // A pack image its games are taken from is read whole before the new one takes its
        // place: it may be written over.
        const std::optional<ImageGameName> inImage = imageGameName(game);
        // Skipped only while the container still walks to games; a container that no longer does
        // is kept like any other game file.
        if (inImage && isPackImage(inImage->image))
            continue;
        all.append({inImage ? inImage->image : game, Text::tr("Is one of the games being packed")});
    }
    // The caller's kept files come last, so a path that is also a game or the template gets that
    // reason instead.
    all.append(kept);
    for (const KeptFile& file : all) {
        InputFile opened;
        // Compared by identity, so links and other names match. A target that cannot be opened,
        // such as one not there yet, matches nothing.
        if (!file.path.isEmpty() && opened.open(file.path) && opened.isSameFileAs(targetPath))
            return file.reason;
    }
    return std::nullopt;
}

std::optional<ImageChange> imageChange(const QString& targetPath, const QStringList& games)
{
    InputFile target;
    if (!target.open(targetPath))
        return std::nullopt;
    // `kept` holds the distinct game numbers taken from the target, while `fromTarget` counts
    // every entry. For example, taking #1 twice from a 5-game image, with 2 outside games, gives
    // takenOut 5-1=4 and added 4-2=2.
    QSet<int> kept;
    int fromTarget = 0;
    for (const QString& game : games) {
        const std::optional<ImageGameName> inImage = imageGameName(game);
        if (inImage && target.isSameFileAs(inImage->image)) {
            kept.insert(inImage->number);
            ++fromTarget;
        }
    }
    if (kept.isEmpty())
        return std::nullopt;
    const std::shared_ptr<const WalkedImage> walked = walkImage(targetPath, target);
    // An image whose walk fails counts as holding no games, so takenOut clamps to 0.
    const qsizetype count = walked ? walked->contents.games.size() : 0;
    return ImageChange{int(std::max<qsizetype>(count - kept.size(), 0)),
                       int(games.size() - fromTarget)};
}

QString imageChangeText(const ImageChange& change)
{
    QStringList parts;
    if (change.takenOut > 0)
        parts.append(Text::tr("%n taken out", nullptr, change.takenOut));
    if (change.added > 0)
        parts.append(Text::tr("%n added", nullptr, change.added));
    return parts.isEmpty() ? Text::tr("the same games") : parts.join(QStringLiteral(", "));
}

QList<KeptFile> cardKitFiles(const QString& transferProgram, const QString& readMe)
{
    return {{transferProgram,
             Text::tr("Is the card kit's transfer program %1").arg(TransferProgramName)},
            {readMe, Text::tr("Is the card kit's %1").arg(ReadMeName)}};
}

bool isPackImageOf(const QString& path, const QByteArray& menuArea)
{
    InputFile file;
    QByteArray start(MenuAreaBytes, '\0');
    // An empty menu area never matches. The file must also be strictly longer than the menu area,
    // so a bare menu with no game after it is not a pack image.
    return !menuArea.isEmpty() && file.open(path) && file.size() > MenuAreaBytes &&
           file.readAt(start.data(), MenuAreaBytes, 0) == MenuAreaBytes && start == menuArea;
}

QString existingFileKind(const QString& path, const QByteArray& menuArea)
{
    // The pack image test runs first, because a pack image also starts with a valid logo and would
    // otherwise be called a ROM.
    if (isPackImageOf(path, menuArea))
        return Text::tr("a pack image");
    InputFile file;
    QByteArray start(RomHeaderBytes, '\0');
    if (file.open(path) && file.readAt(start.data(), RomHeaderBytes, 0) == RomHeaderBytes) {
        const RomHeader header = parseRomHeader(start);
        if (header.logoOk)
            return Text::tr("a Game Boy ROM (%1), not a pack image").arg(header.title);
    }
    return Text::tr("not a Game Boy ROM or a pack image");
}

std::optional<FileFault> writePackImage(const QString& templatePath, const QString& targetPath,
                                        const QStringList& games,
                                        const std::optional<CardCheck>& check, Layout layout)
{
    // No CRC is wanted here. If write fails, the writer is dropped uncommitted, so the target
    // stays as it was.
    PackWriter writer;
    if (std::optional<FileFault> fault =
            writer.write(templatePath, targetPath, games, check, {}, layout))
        return fault;
    return writer.commit();
}

namespace {

// Fills the image from `from` to `to`, where no game stands: the template's bytes as far as
// it reaches, but for a header at a menu step that the menu would list as a game, then erased
// flash.
bool fillGap(ChunkedWriter& image, InputFile& templateFile, qint64 templateLength, qint64 from,
             qint64 to, FileFault& fault)
{
    qint64 at = from;
    // Template bytes are only used up to `to`, even where the template runs further.
    const qint64 templateEnd = std::min(to, templateLength);
    // Copies the template bytes in [at, until) and advances `at`. This relies on the image's
    // position being `at`, and an `until` at or before `at` copies nothing.
    const auto copyTemplate = [&](qint64 until) {
        if (until <= at)
            return true;
        if (!templateFile.seek(at)) {
            fault = templateFile.fault();
            return false;
        }
        if (!image.copy(templateFile, until - at)) {
            fault = image.fault();
            return false;
        }
        at = until;
        return true;
    };
    QByteArray header(RomHeaderBytes, Qt::Uninitialized);
    // Steps are aligned up from `at`, so a step that began before the gap is left alone. Only
    // steps whose whole header lies inside the template's part of the gap are read.
    for (qint64 step = alignUp(at, MenuStepBytes); step + RomHeaderBytes <= templateEnd;
         step += MenuStepBytes) {
        if (templateFile.readAt(header.data(), RomHeaderBytes, step) != RomHeaderBytes) {
            fault = templateFile.fault();
            return false;
        }
        if (!parseRomHeader(header).logoOk)
            continue;
        // The template is kept up to the entry point's end (step + HeaderStart), and the header
        // itself becomes erased flash, so `at` moves past the header.
        if (!copyTemplate(step + HeaderStart) ||
            !image.writeFill(step + RomHeaderBytes - at, ErasedFlash)) {
            fault = image.fault();
            return false;
        }
        at = step + RomHeaderBytes;
    }
    // What follows the last header, up to templateEnd, is template bytes. Beyond the template, up
    // to `to`, the gap is all 0xFF.
    if (!copyTemplate(templateEnd))
        return false;
    if (!image.writeFill(to - at, ErasedFlash)) {
        fault = image.fault();
        return false;
    }
    return true;
}

} // namespace

std::optional<FileFault> PackWriter::write(const QString& templatePath, const QString& targetPath,
                                           const QStringList& games,
                                           const std::optional<CardCheck>& check,
                                           const WantsCrc& wantsCrc, Layout layout)
{
    // State from an earlier write is cleared, so crcs() and spans() describe this write only.
    targetPath_ = targetPath;
    crcs_.clear();
    spans_.clear();
    InputFile templateFile;
    if (!templateFile.open(templatePath))
        return failure(Text::tr("cannot read the menu template %1").arg(templatePath),
                       templateFile.fault());
    if (templateFile.isSameFileAs(targetPath))
        return failure(Text::tr("%1 is the menu template").arg(targetPath),
                       {targetPath, Text::tr("Is the menu template itself")});
    // Written over, a game or the card kit's program would be lost with nothing to show.
    if (const std::optional<QString> kept = whyTargetIsKept(targetPath, {}, games, kept_))
        return failure(Text::tr("%1 must be kept").arg(targetPath), {targetPath, *kept});

    // Every game is measured and its header read before a byte is written: where each goes
    // depends on all of them.
    for (const QString& gamePath : games) {
        FileFault fault;
        const std::optional<GameSpan> span = measureGame(gamePath, &fault);
        if (!span)
            return failure(Text::tr("cannot read %1").arg(gamePath), fault);
        spans_.append(*span);
    }
    // Only the last game is refused when empty; an empty game elsewhere is placed like any other.
    if (!games.isEmpty() && spans_.last().length == 0)
        return failure(Text::tr("the last game %1 is empty").arg(games.last()),
                       {games.last(), Text::tr("Is empty, and the last game cannot be empty")});
    placement_ = placeGames(spans_, layout);
    // The lengths as read, which are the ones written: a game may have grown since the check.
    if (check && placement_.end > capacityBytes(check->card))
        return failure(Text::tr("the image no longer fits the card"),
                       grownGame(games, spans_, *check));

    OutputFile& target = target_;
    if (!target.open(targetPath))
        return failure(Text::tr("cannot create %1").arg(targetPath), target.fault());
    ChunkedWriter image(target);

    // The menu area is always MenuAreaBytes long: the template's start, padded with zeros when the
    // template is shorter.
    const qint64 templateLength = templateFile.size();
    const qint64 menuFromTemplate = std::min(templateLength, MenuAreaBytes);
    if (!image.copy(templateFile, menuFromTemplate) ||
        !image.writeFill(MenuAreaBytes - menuFromTemplate, '\0'))
        return failure(
            Text::tr("cannot copy the menu template %1 to %2").arg(templatePath, targetPath),
            image.fault());

    // Each game's slot stays nullopt unless a CRC is worked out for it or known.
    crcs_.fill(std::nullopt, games.size());
    // Games are written in menuOrder. Before each one, the gap from where the image stands to its
    // offset is filled.
    for (const int index : placement_.menuOrder(spans_)) {
        const QString& gamePath = games[index];
        FileFault gapFault;
        if (!fillGap(image, templateFile, templateLength, image.position(),
                     placement_.offsets[index], gapFault))
            return failure(
                Text::tr("cannot fill the gap before %1 in %2").arg(gamePath, targetPath),
                gapFault);
        GameInput game;
        if (!game.open(gamePath))
            return failure(Text::tr("cannot read %1").arg(gamePath), game.fault());
        // Its placement was worked out from the measured length, so a game whose size changed
        // since then would shift everything after it.
        if (game.size() != spans_[index].length)
            return failure(Text::tr("cannot copy %1 into %2").arg(gamePath, targetPath),
                           {gamePath, Text::tr("Changed while the image was written")});
        // An archive's directory has the sum already.
        const std::optional<quint32> known = game.knownCrc32();
        std::optional<RomHasher> hasher;
        // The hasher is made only when no CRC is known already and the callback wants one for this
        // length.
        if (!known && wantsCrc && wantsCrc(game.size()))
            hasher.emplace(HashKinds::Crc32Only);
        if (!image.copy(game, hasher ? &*hasher : nullptr))
            return failure(Text::tr("cannot copy %1 into %2").arg(gamePath, targetPath),
                           image.fault());
        // Every game listed is in the image whole, or there is no image.
        if (!game.endsAtSize())
            return failure(Text::tr("cannot copy %1 into %2").arg(gamePath, targetPath),
                           game.fault());
        // The hasher's own byte count is stored with its sum.
        if (hasher) {
            const RomHashes sums = hasher->result();
            crcs_[index] = CopiedCrc{sums.size, sums.crc32};
        } else if (known) {
            crcs_[index] = CopiedCrc{game.size(), *known};
        }
    }

    const qint64 gamesEnd = image.position();
    // A template longer than the games' end adds its tail after them; a shorter one adds nothing.
    if (templateLength > gamesEnd) {
        if (!templateFile.seek(gamesEnd))
            return failure(Text::tr("cannot seek in the menu template %1").arg(templatePath),
                           templateFile.fault());
        if (!image.copy(templateFile, templateLength - gamesEnd))
            return failure(
                Text::tr("cannot copy the end of the menu template %1").arg(templatePath),
                image.fault());
    }

    return std::nullopt;
}

std::optional<FileFault> PackWriter::commit()
{
    // The image only appears at the target here, once write has completed it.
    if (!target_.commit())
        return failure(Text::tr("cannot write %1").arg(targetPath_), target_.fault());
    return std::nullopt;
}
