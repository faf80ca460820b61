// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/Placement.h"
#include "core/rom/RomHeader.h"
#include "platform/FileFault.h"

#include <QString>
#include <optional>

// A game's span from its length and its header (nullopt when it is shorter than one): the ROM
// size a header with its logo declares, else the length, sets where the card can start it.
GameSpan gameSpan(qint64 length, const std::optional<RomHeader>& header);

// A game's span as it is read now, a plain file's or an archive's one game; nullopt, with
// `fault` saying why, when it cannot be read.
std::optional<GameSpan> measureGame(const QString& path, FileFault* fault = nullptr);
