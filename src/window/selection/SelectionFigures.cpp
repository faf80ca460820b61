// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/selection/SelectionFigures.h"

#include "platform/FileNames.h"
#include "window/selection/FolderList.h"
#include "window/selection/GameList.h"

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

void SelectionFigures::colourImageSize(qint64 selectedBytes)
{
    // A palette with no role of its own sets nothing: the box takes its text colour from the
    // theme again, and follows it when the theme changes.
    // Red alone tells nothing to a screen reader, nor to every eye: the room left says it too.
    QPalette palette;
    if (exceedsCard(selectedBytes, chosenCard()))
        palette.setColor(QPalette::Text, TooBig);
    controls_.imageSizeBox->setPalette(palette);
}

void SelectionFigures::showRoomLeft(qint64 selectedBytes)
{
    const QString room = roomLeftText(selectedBytes, chosenCard());
    controls_.imageSizeBox->setToolTip(room);
    controls_.imageSizeBox->setAccessibleDescription(room);
    controls_.roomLabel->setText(shortRoomText(selectedBytes, chosenCard()));
    controls_.roomLabel->setToolTip(room);
    controls_.gameList->setRoomLeft(roomLeft(selectedBytes, chosenCard()));
}

void SelectionFigures::workOut()
{
    SourceFolder = folderPrefix(controls_.folderList->path());
    const QListWidgetItem* current = controls_.gameList->currentItem();
    rows_ = controls_.gameList->selectedRows();
    const Figures figures =
        workOutFigures(SourceFolder, current ? current->text() : QString(), namesOf(rows_));

    showFromStart(*controls_.gameSizeBox,
                  figures.gameBytes ? mbitText(toMbit(*figures.gameBytes)) : QString());
    colourImageSize(figures.selectedBytes);
    showRoomLeft(figures.selectedBytes);
    showFromStart(*controls_.gameCountBox, countText(figures.count));
    showFromStart(*controls_.imageSizeBox, mbitText(imageMbit(figures.selectedBytes)));
    emit workedOut();
}

void SelectionFigures::recolour()
{
    const qint64 selectedBytes = sumOfLengths(SourceFolder, selectedNames());
    colourImageSize(selectedBytes);
    showRoomLeft(selectedBytes);
}
