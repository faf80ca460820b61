/*
 * Holds the names of a folder's games and groups the signals of one refill, press or key under
 * settle, so listeners can skip intermediate changes while isSettling() is true and act once on
 * settled. setNames refills the rows and then emits refilled. selectNames applies a whole
 * selection as one model change. selectedRows reads the selection from its ranges.
 */
#include "GameList.h"

#include <QHash>
#include <QItemSelectionModel>
#include <QSet>
#include <algorithm>

GameList::GameList(QWidget* parent) : QListWidget(parent)
{
    // Rows of one height lay out 100,000 names at once; the warning icon is kept within it.
    setUniformItemSizes(true);
    setIconSize(QSize(12, 12));
}

template <typename Change> void GameList::settle(Change change)
{
    settling_ = true;
    change();
    settling_ = false;
    emit settled();
}

void GameList::setNames(const QStringList& names)
{
    settle([&] {
        clear();
        addItems(names);
    });
    // names_ is updated after settled but before refilled, so listeners of refilled read the new
    // names.
    names_ = names;
    emit refilled();
}

void GameList::selectNames(const QStringList& names)
{
    settle([&] {
        const QSet<QString> wanted(names.begin(), names.end());
        QItemSelection selection;
        QHash<QString, QListWidgetItem*> found;
        // Rows are matched by exact text; a name that is not listed is simply left out.
        for (int row = 0; row < count(); ++row) {
            QListWidgetItem* entry = item(row);
            if (!wanted.contains(entry->text()))
                continue;
            const QModelIndex index = indexFromItem(entry);
            selection.select(index, index);
            found.insert(entry->text(), entry);
        }
        // A single ClearAndSelect replaces the old selection, so selectionChanged fires once
        // rather than once per row.
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        for (const QString& name : names) {
            if (QListWidgetItem* first = found.value(name)) {
                // NoUpdate moves the current entry to the first listed name from names without
                // altering the selection just made.
                setCurrentItem(first, QItemSelectionModel::NoUpdate);
                scrollToItem(first);
                break;
            }
        }
    });
}

void GameList::mousePressEvent(QMouseEvent* event)
{
    settle([&] { QListWidget::mousePressEvent(event); });
}

void GameList::keyPressEvent(QKeyEvent* event)
{
    settle([&] { QListWidget::keyPressEvent(event); });
}

QList<int> GameList::selectedRows() const
{
    // From the selection's ranges rather than selectedItems(), which tests every row against
    // every range and grows with the square of the selection.
    QList<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    // Ranges come in no set order, so rows are sorted into list order and any repeats are removed.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
