// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <utility>

// The games collected at Create's first press for the image the second press writes: full
// paths, in the order they were selected. A list, so that no name can split into others.
class PendingList
{
public:
    void clear() { paths_.clear(); }
    void append(const QString& path) { paths_.append(path); }

    const QStringList& paths() const { return paths_; }
    // Hands the collected games over and leaves the list empty.
    QStringList takeAll() { return std::exchange(paths_, {}); }

private:
    QStringList paths_;
};
