// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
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

    // An open and a closed folder from the desktop's icon theme. The first look-up in a theme
    // costs more than building the rest of the window, so the lists show blanks of the same
    // size until they are given these, once the window has been painted.
    struct Icons
    {
        QIcon open;
        QIcon closed;
    };
    static Icons themeIcons(const QStyle& style);
    void setIcons(const Icons& icons);

signals:
    void openRequested(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString path_;
    int openRows_ = 0; // the chain down to the current folder
    Icons icons_;
};
