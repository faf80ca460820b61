#include "SelectionFigures.h"

#include "platform/FileNames.h"
#include "selection/FolderList.h"
#include "selection/GameList.h"

#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <vector>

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
}

QStringList SelectionFigures::selectedNames() const
{
    const GameList& games = *controls_.gameList;
    QStringList names;
    for (const int row : games.selectedRows())
        names.append(games.item(row)->text());
    return names;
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
    QPalette palette;
    QString tooBig;
    if (exceedsCard(selectedBytes, chosenCard())) {
        palette.setColor(QPalette::Text, TooBig);
        // Red alone tells nothing to a screen reader, nor to every eye.
        tooBig = QStringLiteral("too big for the %1 Mbit card").arg(capacityMbit(chosenCard()));
    }
    controls_.imageSizeBox->setPalette(palette);
    controls_.imageSizeBox->setToolTip(tooBig);
    controls_.imageSizeBox->setAccessibleDescription(tooBig);
}

void SelectionFigures::workOut()
{
    SourceFolder = folderPrefix(controls_.folderList->path());
    const QListWidgetItem* current = controls_.gameList->currentItem();
    const Figures figures =
        workOutFigures(SourceFolder, current ? current->text() : QString(), selectedNames());

    showFromStart(*controls_.gameSizeBox,
                  figures.gameBytes ? mbitText(toMbit(*figures.gameBytes)) : QString());
    colourImageSize(figures.selectedBytes);
    showFromStart(*controls_.gameCountBox, countText(figures.count));
    showFromStart(*controls_.imageSizeBox, mbitText(imageMbit(figures.selectedBytes)));
    emit workedOut();
}

void SelectionFigures::recolour()
{
    colourImageSize(sumOfLengths(SourceFolder, selectedNames()));
}
