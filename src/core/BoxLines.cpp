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

QString oneLine(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\n')
            shown += QStringLiteral("\\n");
        else if (c == u'\r')
            shown += QStringLiteral("\\r");
        else if (c == u'\t')
            shown += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            shown += c;
    }
    return shown;
}
