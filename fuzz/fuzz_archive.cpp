// SPDX-License-Identifier: GPL-3.0-or-later
// The archive reader on any bytes, as a .zip and as a .7z: listing, measuring and reading the
// one game to its end, as the folder scan, the figures and a pack would.
#include "MemoryFile.h"
#include "core/rom/GameInput.h"
#include "core/rom/RomFile.h"
#include "core/selection/ListedGames.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir names;
    const MemoryFile file(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const char* name : {"in.zip", "in.7z"}) {
        // The name chooses the format; a link gives the bytes that name.
        const QString path = names.filePath(QLatin1String(name));
        QFile::remove(path);
        if (!QFile::link(file.path(), path))
            continue;
        (void)listedGames(names.path(), {QLatin1String(name)});
        (void)gameLength(path);
        GameInput game;
        if (game.open(path)) {
            qint64 total = 0;
            (void)game.readThrough(4096, [&](QByteArrayView bytes) {
                total += bytes.size();
                return true;
            });
            if (total > game.size())
                __builtin_trap(); // never more than the directory declared
        }
        // The header alone, as the folder scan reads it (unpacked no further than asked),
        // then the whole game.
        (void)readRom(path);
        (void)readRom(path, {}, RomRead::WholeFile);
    }
    return 0;
}
