#pragma once

#include <QString>
#include <optional>

// The games collected for the next image, as one text: each full path followed by "@~@".
namespace PendingList {

inline const QString Separator = QStringLiteral("@~@");

void append(QString& list, const QString& path);

qsizetype count(const QString& list);

// Takes the first path off the front of the list; nullopt when no separator is left.
std::optional<QString> takeFirst(QString& list);

} // namespace PendingList
