// SPDX-License-Identifier: GPL-3.0-or-later
// The walk over the games of a pack image, on any bytes.
#include "MemoryFile.h"
#include "core/rom/ImageContents.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const MemoryFile file(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const ImageContents contents = readImageContents(file.path());
    for (const ImageGame& game : contents.games) {
        (void)hexOffset(game.offset);
        (void)game.header.title.size();
    }
    (void)hexOffset(contents.stoppedAt);
    (void)stopReason(contents);
    return 0;
}
