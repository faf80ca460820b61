// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/image/PackImage.h"

#include "card/Card.h"
#include "core/image/ChunkedWriter.h"
#include "platform/SafeFiles.h"

#include <QCoreApplication>

namespace {

// This file's texts, under one name for translators.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(PackImage)
};

std::optional<FileFault> failure(const QString& what, FileFault fault)
{
    fault.what = what;
    return fault;
}

// Which game made the image outgrow the card it was checked against: one of those read so
// far must have grown, since all of them together fitted.
FileFault grownGame(const QStringList& games, const QList<qint64>& lengths, const CardCheck& check)
{
    const int capacity = capacityMbit(check.card);
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        const qint64 checked = check.lengths.value(i, 0);
        if (lengths[i] > checked)
            return {games[i], Text::tr("Grew from %1 to %2 bytes since it was checked, and "
                                       "the image no longer fits the %3 Mbit card")
                                  .arg(checked)
                                  .arg(lengths[i])
                                  .arg(capacity)};
    }
    return {games[lengths.size() - 1],
            Text::tr("Makes the image too big for the %1 Mbit card").arg(capacity)};
}

} // namespace

std::optional<FileFault> writePackImage(const QString& templatePath, const QString& targetPath,
                                        const QStringList& games,
                                        const std::optional<CardCheck>& check)
{
    PackWriter writer;
    if (std::optional<FileFault> fault = writer.write(templatePath, targetPath, games, check))
        return fault;
    return writer.commit();
}

std::optional<FileFault> PackWriter::write(const QString& templatePath, const QString& targetPath,
                                           const QStringList& games,
                                           const std::optional<CardCheck>& check,
                                           const WantsCrc& wantsCrc)
{
    targetPath_ = targetPath;
    crcs_.clear();
    InputFile templateFile;
    if (!templateFile.open(templatePath))
        return failure(Text::tr("cannot read the menu template %1").arg(templatePath),
                       templateFile.fault());
    if (templateFile.isSameFileAs(targetPath))
        return failure(Text::tr("%1 is the menu template").arg(targetPath),
                       {targetPath, Text::tr("Is the menu template itself")});

    OutputFile& target = target_;
    if (!target.open(targetPath))
        return failure(Text::tr("cannot create %1").arg(targetPath), target.fault());
    ChunkedWriter image(target);

    const qint64 templateLength = templateFile.size();
    const qint64 menuFromTemplate = std::min(templateLength, MenuAreaBytes);
    if (!image.copy(templateFile, menuFromTemplate) ||
        !image.writeZeros(MenuAreaBytes - menuFromTemplate))
        return failure(
            Text::tr("cannot copy the menu template %1 to %2").arg(templatePath, targetPath),
            image.fault());

    // The lengths as read, which are the ones written: a game may have grown since the check.
    QList<qint64> lengths;
    qint64 gamesBytes = 0;
    for (const QString& gamePath : games) {
        GameInput game;
        if (!game.open(gamePath))
            return failure(Text::tr("cannot read %1").arg(gamePath), game.fault());
        lengths.append(game.size());
        gamesBytes += game.size();
        if (check && exceedsCard(gamesBytes, check->card))
            return failure(Text::tr("the image no longer fits the card"),
                           grownGame(games, lengths, *check));
        if (&gamePath == &games.last() && game.size() == 0)
            return failure(Text::tr("the last game %1 is empty").arg(gamePath),
                           {gamePath, Text::tr("Is empty, and the last game cannot be")});
        // An archive's directory has the sum already.
        const std::optional<quint32> known = game.knownCrc32();
        std::optional<RomHasher> hasher;
        if (!known && wantsCrc && wantsCrc(game.size()))
            hasher.emplace(HashKinds::Crc32Only);
        if (!image.copy(game, hasher ? &*hasher : nullptr))
            return failure(Text::tr("cannot copy %1 into %2").arg(gamePath, targetPath),
                           image.fault());
        if (hasher) {
            const RomHashes sums = hasher->result();
            crcs_.append(CopiedCrc{sums.size, sums.crc32});
        } else if (known) {
            crcs_.append(CopiedCrc{game.size(), *known});
        } else {
            crcs_.append(std::nullopt);
        }
    }

    const qint64 gamesEnd = image.position();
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
    if (!target_.commit())
        return failure(Text::tr("cannot write %1").arg(targetPath_), target_.fault());
    return std::nullopt;
}
