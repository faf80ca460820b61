// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rom/ImageContents.h"
#include "platform/FileFault.h"

#include <QString>
#include <optional>

class InputFile;

// The file name the game at `position` (from 1) of `count` found in an image is written back
// out under: its position, zero-padded to the same width for all, and its header title made
// safe on any file system, then .gbc when its colour flag asks for colour and .gb otherwise.
// "03 PUZZLE GARDEN.gb".
QString extractedName(qsizetype position, qsizetype count, const RomHeader& header);

// Writes the game's bytes from the open image to `targetPath` through the checked writer,
// whole or not at all. A file already there is refused unless `replace`.
std::optional<FileFault> extractGame(InputFile& image, const ImageGame& game,
                                     const QString& targetPath, bool replace);
