// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/Card.h"
#include "platform/FileFault.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The card an image was checked against, and the games' lengths when it was.
struct CardCheck
{
    Card card = Card::Mbit16;
    QList<qint64> lengths; // one for each game, in their order
};

// Writes a pack image: the template's first 32768 bytes (zero-padded), then the games (full
// paths) back to back in their order, then whatever of the template lies past the games. The image
// appears at `targetPath` only when complete and flushed to disk; on failure the target is left
// exactly as it was. The target may be absent, a regular file or a link to one; the template and
// each game must be regular files. With a `check`, the games are measured again as they are
// read, and an image that no longer fits the card is not written: the fault names the game that
// grew. Returns the fault, nullopt when the image was written.
std::optional<FileFault> writePackImage(const QString& templatePath, const QString& targetPath,
                                        const QStringList& games,
                                        const std::optional<CardCheck>& check = std::nullopt);
