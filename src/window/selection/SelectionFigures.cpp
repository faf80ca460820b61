// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/selection/SelectionFigures.h"

#include "core/BoxLines.h"
#include "platform/FileNames.h"
#include "window/selection/FolderList.h"
#include "window/selection/GameList.h"
#include "window/widgets/Contrast.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// setText leaves the cursor at the end, and the box scrolls to it: a long figure would show
// its last digits instead of the integer part the user reads.
void showFromStart(QLineEdit& box, const QString& text)
{
    box.setText(text);
    box.setCursorPosition(0);
}

} // namespace

SelectionFigures::SelectionFigures(const Controls& controls) : controls_(controls)
{
    GameList* games = controls_.gameList;
    // Changes made from code come one at a time; those of a press, a key or a refill are
    // worked out once, when the list has settled.
    const auto followChange = [this, games] {
        if (!games->isSettling())
            workOut();
    };
    connect(games->selectionModel(), &QItemSelectionModel::selectionChanged, this, followChange);
    connect(games->selectionModel(), &QItemSelectionModel::currentChanged, this, followChange);
    connect(games, &GameList::settled, this, &SelectionFigures::workOut);
    // The boxes keep their start texts until the first change; the room left is ours to tell
    // at once.
    controls_.roomLabel->setText(shortRoomText(0, chosenCard()));
}

QStringList SelectionFigures::namesOf(const QList<int>& rows) const
{
    // The names as listed: the entries' own texts would each be converted from a variant.
    const QStringList& listed = controls_.gameList->names();
    QStringList names;
    names.reserve(qsizetype(rows.size()));
    for (const int row : rows)
        names.append(listed.at(row));
    return names;
}

QStringList SelectionFigures::selectedNames() const
{
    return namesOf(controls_.gameList->selectedRows());
}

QStringList SelectionFigures::selectedGames() const
{
    QStringList paths = selectedNames();
    for (QString& path : paths)
        path.prepend(SourceFolder);
    return paths;
}

Card SelectionFigures::chosenCard() const
{
    return controls_.bigCardOption->isChecked() ? Card::Mbit16 : Card::Mbit4;
}

void SelectionFigures::colourImageSize(qint64 placedBytes)
{
    // A palette with no role of its own sets nothing: the box takes its text colour from the
    // theme again, and follows it when the theme changes.
    // Red alone tells nothing to a screen reader, nor to every eye: the room left says it too.
    QPalette palette;
    if (exceedsCard(placedBytes, chosenCard()))
        palette.setColor(QPalette::Text, tooBigOn(palette.color(QPalette::Base)));
    controls_.imageSizeBox->setPalette(palette);
}

QColor SelectionFigures::tooBigOn(const QColor& background)
{
    // On the classic light box pure red is the design's own colour; on a dark one it may read
    // too faintly.
    return background.lightnessF() >= 0.5 ? TooBig : readableOn(TooBig, background);
}

void SelectionFigures::showRoomLeft(qint64 placedBytes)
{
    QString room = roomLeftText(placedBytes, chosenCard());
    if (figures_.placement.reordered(figures_.spans)) {
        // Each game starts at a multiple of its own size, and the menu lists them as they stand.
        QStringList order;
        for (const int index : figures_.placement.menuOrder(figures_.spans))
            order.append(controls_.gameList->item(rows_.value(index))->text());
        room += u'\n' +
                tr("The card's menu lists these games in another order than the list, "
                   "since each starts at a multiple of its own size:") +
                u'\n' + boxLines(order, [](int left) { return tr("and %n more", nullptr, left); });
    }
    controls_.imageSizeBox->setToolTip(room);
    controls_.imageSizeBox->setAccessibleDescription(room);
    controls_.roomLabel->setText(shortRoomText(placedBytes, chosenCard()));
    controls_.roomLabel->setToolTip(room);
    fitting_.clear();
    controls_.gameList->setFits([this](int row) { return fitsBeside(row); });
}

bool SelectionFigures::fitsBeside(int row) const
{
    if (const auto found = fitting_.constFind(row); found != fitting_.cend())
        return *found;
    const std::optional<GameSpan> span = controls_.gameList->span(row);
    bool fits = true;
    if (span) {
        QList<GameSpan> spans = figures_.spans;
        const auto at = std::lower_bound(rows_.begin(), rows_.end(), row) - rows_.begin();
        if (at < rows_.size() && rows_[at] == row)
            spans[at] = *span;
        else
            spans.insert(at, *span);
        fits = placeGames(spans).end <= capacityBytes(chosenCard());
    }
    fitting_.insert(row, fits);
    return fits;
}

void SelectionFigures::workOut()
{
    SourceFolder = folderPrefix(controls_.folderList->path());
    const GameList& games = *controls_.gameList;
    const QString current = games.names().value(games.currentRow());
    rows_ = controls_.gameList->selectedRows();
    figures_ = workOutFigures(SourceFolder, current, namesOf(rows_),
                              [&](qsizetype index) { return games.span(rows_[index]); });

    showFromStart(*controls_.gameSizeBox,
                  figures_.gameBytes ? mbitText(toMbit(*figures_.gameBytes)) : QString());
    colourImageSize(figures_.placedBytes());
    showRoomLeft(figures_.placedBytes());
    showFromStart(*controls_.gameCountBox, countText(figures_.count));
    showFromStart(*controls_.imageSizeBox, mbitText(imageMbit(figures_.placedBytes())));
    emit workedOut();
}

void SelectionFigures::recolour()
{
    // Every length is asked of the file system again.
    rows_ = controls_.gameList->selectedRows();
    const GameList& games = *controls_.gameList;
    figures_.spans = spansOf(SourceFolder, namesOf(rows_),
                             [&](qsizetype index) { return games.span(rows_[index]); });
    figures_.placement = placeGames(figures_.spans);
    colourImageSize(figures_.placedBytes());
    showRoomLeft(figures_.placedBytes());
}
