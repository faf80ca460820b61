// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/selection/GameList.h"

#include "window/widgets/Contrast.h"

#include <QHash>
#include <QItemSelectionModel>
#include <QSet>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Greys the games that no longer fit, as they are drawn: the room left changes with every
// click, and touching 100,000 entries for it would not keep pace.
class RoomLeftDelegate : public QStyledItemDelegate
{
public:
    // The list parents the delegate and so deletes it; `list_` lets each drawn row ask exceedsRoom
    // about itself.
    explicit RoomLeftDelegate(GameList& list) : QStyledItemDelegate(&list), list_(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Selected rows keep the style's colours, and so do rows exceedsRoom clears (unscanned
        // rows, or no `fits` set). Only unselected rows that would not fit are greyed.
        if ((option->state & QStyle::State_Selected) || !list_.exceedsRoom(index.row()))
            return;
        // Grey, yet readable on the palette in use.
        const QColor grey = readableOn(option->palette.color(QPalette::Disabled, QPalette::Text),
                                       option->palette.color(QPalette::Base));
        // Both the Active and the Inactive text colours are replaced, so the grey holds whether or
        // not the list has the focus.
        option->palette.setColor(QPalette::Active, QPalette::Text, grey);
        option->palette.setColor(QPalette::Inactive, QPalette::Text, grey);
    }

private:
    const GameList& list_;
};

} // namespace

GameList::GameList(QWidget* parent) : QListWidget(parent)
{
    // Rows of one height lay out 100,000 names at once; the warning icon is kept within it.
    setUniformItemSizes(true);
    setIconSize(QSize(12, 12));
    setItemDelegate(new RoomLeftDelegate(*this));
}

void GameList::setScanned(int row, qint64 length, qint64 alignment,
                          const std::optional<GameTraits>& traits, bool warns)
{
    // Rows beyond what the last setNames listed are ignored.
    if (row < 0 || size_t(row) >= scanned_.size())
        return;
    // The alignment is kept as the smallest power of two not below it, capped at 62. For example,
    // 32768 gives 15, 3000 gives 12, and 1 or less gives 0. span() hands back 2^power, so an
    // alignment of 3000 comes back as 4096.
    quint8 power = 0;
    while (power < 62 && (qint64(1) << power) < alignment)
        ++power;
    // Without traits, a default GameTraits is stored with `good` false, so traits() answers
    // nullopt for that row.
    scanned_[size_t(row)] = {length, traits.value_or(GameTraits{}), traits.has_value(), power,
                             warns};
}

bool GameList::warns(int row) const
{
    return row >= 0 && size_t(row) < scanned_.size() && scanned_[size_t(row)].warns;
}

std::optional<GameSpan> GameList::span(int row) const
{
    // A length of -1 is the default for a row setScanned has not reached.
    if (row < 0 || size_t(row) >= scanned_.size() || scanned_[size_t(row)].length < 0)
        return std::nullopt;
    const Scanned& entry = scanned_[size_t(row)];
    return GameSpan{entry.length, qint64(1) << entry.alignmentPower};
}

std::optional<GameTraits> GameList::traits(int row) const
{
    if (row < 0 || size_t(row) >= scanned_.size() || !scanned_[size_t(row)].good)
        return std::nullopt;
    return scanned_[size_t(row)].traits;
}

void GameList::setDump(int row, const DatMatch& dump)
{
    // Dumps are kept only for rows now listed; setNames clears them, since they are keyed by row.
    if (row >= 0 && size_t(row) < scanned_.size())
        dumps_.insert(row, dump);
}

std::optional<DatMatch> GameList::dump(int row) const
{
    const auto found = dumps_.constFind(row);
    return found == dumps_.cend() ? std::nullopt : std::optional(*found);
}

void GameList::setFits(std::function<bool(int row)> fits)
{
    fits_ = std::move(fits);
    // A repaint makes the delegate ask the new `fits` for every visible row.
    viewport()->update();
}

bool GameList::exceedsRoom(int row) const
{
    // Unscanned rows and an empty `fits` never count as exceeding.
    if (!fits_ || row < 0 || size_t(row) >= scanned_.size() || scanned_[size_t(row)].length < 0)
        return false;
    return !fits_(row);
}

template <typename Change> void GameList::settle(Change change)
{
    // While `change` runs, slots reached by the finer signals see isSettling() true. Then
    // `settled` is emitted once, after the whole change.
    settling_ = true;
    change();
    settling_ = false;
    emit settled();
}

void GameList::setNames(const QStringList& names, const QStringList& texts)
{
    // Before the entries, so that whatever follows the change finds the names of the rows.
    names_ = names;
    // Texts are used only when there is one for each name; otherwise each entry shows its name.
    texts_ = texts.size() == names.size() ? texts : names;
    settle([&] {
        clear();
        // Each row's scan entry goes back to its defaults (length -1, not good, alignment power
        // 15, no warning).
        scanned_.assign(size_t(names.size()), {});
        dumps_.clear();
        addItems(texts_);
    });
    // Sent after `settled`, so a slot on `refilled` meets the list already filled.
    emit refilled();
}

void GameList::selectNames(const QStringList& names)
{
    settle([&] {
        const QSet<QString> wanted(names.begin(), names.end());
        QItemSelection selection;
        QHash<QString, QListWidgetItem*> found;
        for (int row = 0; row < count(); ++row) {
            const QString& name = names_.at(row);
            if (!wanted.contains(name))
                continue;
            QListWidgetItem* entry = item(row);
            const QModelIndex index = indexFromItem(entry);
            selection.select(index, index);
            found.insert(name, entry);
        }
        // A single ClearAndSelect makes the whole selection one change instead of a change per
        // row.
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        // The focus goes to the first name in the order given that is listed, not to the lowest
        // row; NoUpdate leaves the selection as it was just set.
        for (const QString& name : names) {
            if (QListWidgetItem* first = found.value(name)) {
                setCurrentItem(first, QItemSelectionModel::NoUpdate);
                scrollToItem(first);
                break;
            }
        }
    });
}

void GameList::mousePressEvent(QMouseEvent* event)
{
    // Each press is wrapped, so `settled` follows once whatever the base class changes.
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
    // Ranges can overlap, so rows may repeat; the sort and unique below leave each row once, in
    // list order.
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
