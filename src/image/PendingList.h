#pragma once

#include <QString>
#include <optional>

// The games collected for the next image, kept as one text: each full path followed by "@~@".
class PendingList
{
public:
    static inline const QString Separator = QStringLiteral("@~@");

    void clear() { text_.clear(); }
    void append(const QString& path);

    // Takes the first path off the front; nullopt when no separator is left.
    std::optional<QString> takeFirst();

    const QString& text() const { return text_; }

private:
    QString text_;
};
