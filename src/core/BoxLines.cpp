// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BoxLines.h"

namespace {

constexpr qsizetype MostLines = 20;

} // namespace

QString boxLines(const QStringList& lines, const std::function<QString(int left)>& more)
{
    if (lines.size() <= MostLines)
        return lines.join(u'\n');
    return (lines.first(MostLines) + QStringList{more(int(lines.size() - MostLines))}).join(u'\n');
}
