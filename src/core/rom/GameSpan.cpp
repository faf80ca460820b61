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
        if (game.size() < RomHeaderBytes)
            return gameSpan(game.size(), std::nullopt);
        QByteArray start(RomHeaderBytes, Qt::Uninitialized);
        if (game.readAt(start.data(), RomHeaderBytes, 0) == RomHeaderBytes)
            return gameSpan(game.size(), parseRomHeader(start));
    }
    if (fault)
        *fault = game.fault();
    return std::nullopt;
}
