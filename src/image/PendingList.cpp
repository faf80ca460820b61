/*
 * Appends each path plus the separator; takeFirst cuts off the text before the first separator and
 * drops both.
 */
#include "PendingList.h"

void PendingList::append(const QString& path)
{
    text_ += path;
    text_ += Separator;
}

std::optional<QString> PendingList::takeFirst()
{
    const qsizetype at = text_.indexOf(Separator, 0, Qt::CaseSensitive);
    if (at < 0)
        return std::nullopt;
    QString path = text_.left(at);
    text_.remove(0, at + Separator.size());
    return path;
}
