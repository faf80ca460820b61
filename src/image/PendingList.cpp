#include "PendingList.h"

namespace PendingList {

void append(QString& list, const QString& path)
{
    list += path;
    list += Separator;
}

qsizetype count(const QString& list)
{
    return list.count(Separator);
}

std::optional<QString> takeFirst(QString& list)
{
    const qsizetype at = list.indexOf(Separator, 0, Qt::CaseSensitive);
    if (at < 0)
        return std::nullopt;
    QString path = list.left(at);
    list.remove(0, at + Separator.size());
    return path;
}

} // namespace PendingList
