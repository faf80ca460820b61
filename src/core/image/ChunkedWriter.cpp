// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/image/ChunkedWriter.h"

#include <algorithm>

namespace {

// Large enough that copying costs no more than cat, small enough that memory stays flat.
constexpr qint64 ChunkBytes = 1 << 20;

} // namespace

// The 1 MiB buffer is allocated once and reused by every chunked copy and every fill.
ChunkedWriter::ChunkedWriter(OutputFile& target) : target_(target), buffer_(ChunkBytes) {}

bool ChunkedWriter::copy(InputFile& source, qint64 length, RomHasher* hasher)
{
    if (!hasher) {
        // copyFast returns how many bytes the kernel copied. Whatever is left goes through
        // copyInChunks, which returns at once when nothing is left.
        const qint64 fast = target_.copyFast(source, length);
        written_ += fast;
        length -= fast;
    }
    return copyInChunks(source, length, hasher);
}

bool ChunkedWriter::copy(GameInput& game, RomHasher* hasher)
{
    // A game in an archive has no plain file, so its bytes always pass through the buffer.
    if (InputFile* plain = game.plainFile())
        return copy(*plain, game.size(), hasher);
    return copyInChunks(game, game.size(), hasher);
}

template <typename Source>
bool ChunkedWriter::copyInChunks(Source& source, qint64 length, RomHasher* hasher)
{
    while (length > 0) {
        const qint64 chunk = std::min(length, ChunkBytes);
        // On a failed read, the source's fault is kept and the copy stops. Bytes already written
        // stay written and are counted in position().
        if (!source.read(buffer_.data(), chunk)) {
            fault_ = source.fault();
            return false;
        }
        if (hasher)
            hasher->add(buffer_.data(), chunk);
        if (!write(buffer_.data(), chunk))
            return false;
        length -= chunk;
    }
    return true;
}

bool ChunkedWriter::writeFill(qint64 length, char byte)
{
    if (length <= 0)
        return true;
    // The whole buffer is filled once; each chunk then writes a prefix of it, the last one
    // shorter.
    std::fill(buffer_.begin(), buffer_.end(), byte);
    while (length > 0) {
        const qint64 chunk = std::min(length, ChunkBytes);
        if (!write(buffer_.data(), chunk))
            return false;
        length -= chunk;
    }
    return true;
}

bool ChunkedWriter::write(const char* data, qint64 length)
{
    if (!target_.write(data, length)) {
        fault_ = target_.fault();
        return false;
    }
    // written_ counts only bytes the target accepted, so position() is the file's length so far.
    written_ += length;
    return true;
}
