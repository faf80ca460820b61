// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rom/GameInput.h"
#include "core/rom/RomHash.h"
#include "platform/FileFault.h"
#include "platform/SafeFiles.h"

#include <vector>

// Copies bytes into an output file inside the kernel where the file system allows it, else in
// chunks of 1 MiB, so memory stays flat whatever the size of the games.
class ChunkedWriter
{
public:
    explicit ChunkedWriter(OutputFile& target);

    // Copies exactly `length` bytes from the source's present position; a `hasher` sums them
    // as they pass, which takes them through our memory instead of the kernel's copy.
    bool copy(InputFile& source, qint64 length, RomHasher* hasher = nullptr);
    // The same for a whole game, a plain file or an archive's.
    bool copy(GameInput& game, RomHasher* hasher = nullptr);
    // `length` bytes of one value: zeros, or erased flash.
    bool writeFill(qint64 length, char byte);

    // How many bytes were written so far.
    qint64 position() const { return written_; }
    const FileFault& fault() const { return fault_; }

private:
    bool write(const char* data, qint64 length);
    // Through our memory, chunk by chunk, for a hasher or where the kernel cannot copy.
    template <typename Source> bool copyInChunks(Source& source, qint64 length, RomHasher* hasher);

    OutputFile& target_;
    std::vector<char> buffer_;
    qint64 written_ = 0;
    FileFault fault_;
};
