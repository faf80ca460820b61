// SPDX-License-Identifier: GPL-3.0-or-later
// What both systems' checked reads and all-or-nothing writes share; the rest is in
// SafeFiles_unix.cpp and SafeFiles_win.cpp.
#include "platform/SafeFiles.h"

#include "platform/TemporaryNames.h"

#include <QRandomGenerator>
#include <vector>

QByteArray randomLetters()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray chosen;
    for (int i = 0; i < 6; ++i)
        chosen += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return chosen;
}

bool InputFile::readThrough(qint64 offset, qint64 chunkBytes,
                            const std::function<bool(QByteArrayView)>& take)
{
    expectSequentialRead();
    // One buffer of chunkBytes is reused for every chunk, so take may keep nothing beyond its
    // call.
    std::vector<char> buffer(static_cast<size_t>(chunkBytes));
    for (;;) {
        const qint64 got = readAt(buffer.data(), chunkBytes, offset);
        if (got < 0)
            return false;
        // Both the end of the file and take returning false count as success. Only a failed read
        // returns false.
        if (got == 0 || !take(QByteArrayView(buffer.data(), got)))
            return true;
        offset += got;
    }
}
