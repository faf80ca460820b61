// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

// The chain of folders down to the current one, then its sub-folders. Opening an entry
// (double-click or Enter) asks to move there; whoever owns the list decides whether it may.
class FolderList : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int PathRole = Qt::UserRole;

    explicit FolderList(QWidget* parent = nullptr);

    QString path() const { return path_; }
    void display(const QString& path, const QStringList& subfolders);

signals:
    void openRequested(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString path_;
};
