// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/transfer/OutputTail.h"

#include <algorithm>

namespace {

// Enough for the lines the log keeps, even long ones; a transfer may print megabytes.
constexpr qsizetype KeptBytes = 512 * 1024;

} // namespace

void OutputTail::append(QByteArrayView bytes)
{
    bytes_.append(bytes);
    // Cut seldom, and much at a time: a chatty program sends many small pieces.
    if (bytes_.size() <= 2 * KeptBytes)
        return;
    // Keep whole lines where there are any, so that no line is shown with its start cut off.
    qsizetype from = bytes_.size() - KeptBytes;
    const qsizetype lineStart = bytes_.indexOf('\n', from);
    if (lineStart >= 0 && lineStart + 1 < bytes_.size())
        from = lineStart + 1;
    bytes_.remove(0, from);
}

QStringList OutputTail::lastLines(int count, qsizetype longest) const
{
    // From the end backwards: the newest line is read several times a second.
    QStringList lines;
    const QByteArrayView all(bytes_);
    for (qsizetype end = all.size(); end >= 0 && lines.size() < count;) {
        const qsizetype start = end == 0 ? -1 : all.lastIndexOf('\n', end - 1);
        QByteArrayView line = all.sliced(start + 1, end - start - 1);
        end = start;
        if (line.endsWith('\r'))
            line.chop(1);
        if (const qsizetype restart = line.lastIndexOf('\r'); restart >= 0)
            line = line.sliced(restart + 1);
        QString text = QString::fromLocal8Bit(line).trimmed();
        if (text.isEmpty())
            continue;
        if (text.size() > longest)
            text = text.left(longest - 1) + QChar(0x2026);
        lines.append(text);
    }
    std::reverse(lines.begin(), lines.end());
    return lines;
}
