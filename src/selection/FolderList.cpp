/*
 * Shows a folder as its chain of ancestors, root first and indented one step per level, followed
 * by its sub-folders one level deeper. Every row keeps its full path under PathRole.
 * Double-clicking a row, or pressing Enter on it, emits openRequested with that path, and moving
 * there is left to whoever listens. display replaces every row and stores the path that path()
 * returns.
 */
#include "FolderList.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QKeyEvent>
#include <QStyle>

namespace {

// From the root down to `path`, each with the name the user sees.
QList<QPair<QString, QString>> chainOf(const QString& path)
{
    QList<QPair<QString, QString>> chain;
    QDir dir(path);
    // Climbs with cdUp until it reaches the root or cannot go higher, prepending each step so the
    // root ends up first; "/home/a" gives "/", "home", "a".
    while (true) {
        const QString name =
            dir.isRoot() ? QDir::toNativeSeparators(dir.absolutePath()) : dir.dirName();
        chain.prepend({dir.absolutePath(), name});
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    return chain;
}

} // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit openRequested(item->data(PathRole).toString()); });
}

void FolderList::display(const QString& path, const QStringList& subfolders)
{
    path_ = path;
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    for (const auto& [folder, name] : chainOf(path)) {
        // Two spaces of indent per level.
        auto* item = new QListWidgetItem(open, QString(depth * 2, u' ') + name, this);
        item->setData(PathRole, folder);
        ++depth;
    }
    // The chain always holds at least the folder itself, added before any break, so the last row
    // exists and is that folder.
    QListWidgetItem* current = item(count() - 1);
    const QString prefix = QDir::fromNativeSeparators(folderPrefix(path));
    for (const QString& name : subfolders) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, u' ') + name, this);
        // A sub-folder's path is the shown folder's prefix plus the sub-folder's name.
        item->setData(PathRole, prefix + name);
    }
    setCurrentItem(current);
}

void FolderList::keyPressEvent(QKeyEvent* event)
{
    // Enter opens on every platform, whatever the style's idea of activation.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        emit openRequested(currentItem()->data(PathRole).toString());
        return;
    }
    QListWidget::keyPressEvent(event);
}
