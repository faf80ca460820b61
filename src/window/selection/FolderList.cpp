// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/selection/FolderList.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QKeyEvent>
#include <QPixmap>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// From the root down to `path`, each with the name the user sees.
QList<QPair<QString, QString>> chainOf(const QString& path)
{
    QList<QPair<QString, QString>> chain;
    QDir dir(path);
    while (true) {
        const QString name =
            dir.isRoot() ? QDir::toNativeSeparators(dir.absolutePath()) : dir.dirName();
        chain.prepend({dir.absolutePath(), name});
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    return chain;
}

constexpr int DepthRole = Qt::UserRole + 1;

// Indents each entry by its depth in the chain as it is drawn, so that its text stays the bare
// name: the one typing looks for, and a screen reader reads.
class IndentingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + indent(option, index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(option, index), 0);
    }

private:
    // Two blanks' width a level: the design's indent, as room, so the name stays the name.
    static int indent(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        return index.data(DepthRole).toInt() * 2 * option.fontMetrics.horizontalAdvance(u' ');
    }
};

} // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    QPixmap blank(side, side);
    blank.fill(Qt::transparent);
    icons_ = {QIcon(blank), QIcon(blank)};
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new IndentingDelegate(this));
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit openRequested(item->data(PathRole).toString()); });
}

void FolderList::display(const QString& path, const QStringList& subfolders)
{
    path_ = path;
    clear();
    int depth = 0;
    for (const auto& [folder, name] : chainOf(path)) {
        auto* item = new QListWidgetItem(icons_.open, name, this);
        item->setData(PathRole, folder);
        item->setData(DepthRole, depth);
        ++depth;
    }
    openRows_ = count();
    QListWidgetItem* current = item(count() - 1);
    const QString prefix = QDir::fromNativeSeparators(folderPrefix(path));
    for (const QString& name : subfolders) {
        auto* item = new QListWidgetItem(icons_.closed, name, this);
        item->setData(PathRole, prefix + name);
        item->setData(DepthRole, depth);
    }
    setCurrentItem(current);
}

FolderList::Icons FolderList::themeIcons(const QStyle& style)
{
    return {style.standardIcon(QStyle::SP_DirOpenIcon),
            style.standardIcon(QStyle::SP_DirClosedIcon)};
}

void FolderList::setIcons(const Icons& icons)
{
    icons_ = icons;
    for (int row = 0; row < count(); ++row)
        item(row)->setIcon(row < openRows_ ? icons_.open : icons_.closed);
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
