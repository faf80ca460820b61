// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rom/GameSpan.h"

#include "core/rom/GameInput.h"

GameSpan gameSpan(qint64 length, const std::optional<RomHeader>& header)
{
    const std::optional<qint64> declared =
        header && header->logoOk ? header->romBytes : std::nullopt;
    return {length, gameAlignment(declared, length)};
}

std::optional<GameSpan> measureGame(const QString& path, FileFault* fault)
{
    GameInput game;
    if (game.open(path)) {
        // Too short to read a header from, it is read to its end here: an empty game takes no
        // room and is never copied, and a file that only says it is empty must not pass.
        if (game.size() < RomHeaderBytes) {
            if (game.endsAtSize())
                return gameSpan(game.size(), std::nullopt);
        } else {
            QByteArray start(RomHeaderBytes, Qt::Uninitialized);
            if (game.readAt(start.data(), RomHeaderBytes, 0) == RomHeaderBytes)
                return gameSpan(game.size(), parseRomHeader(start));
        }
    }
    if (fault)
        *fault = game.fault();
    return std::nullopt;
}
