#include "SelectionFigures.h"

#include "app/Form1.h"
#include "platform/FileNames.h"
#include "ui_Form1.h"

#include <algorithm>
#include <vector>

SelectionFigures::SelectionFigures(Form1& form) : QObject(&form), form_(form)
{
    QItemSelectionModel* selection = form_.ui().File1->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            &SelectionFigures::onListChanged);
    connect(selection, &QItemSelectionModel::currentChanged, this,
            &SelectionFigures::onListChanged);
}

void SelectionFigures::onListChanged()
{
    if (holds_ == 0)
        workOut();
}

QStringList SelectionFigures::selectedNames() const
{
    // From the selection's ranges rather than selectedRows(), which tests every row against
    // every range and grows with the square of the selection.
    QListWidget& games = *form_.ui().File1;
    std::vector<int> rows;
    for (const QItemSelectionRange& range : games.selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList names;
    names.reserve(qsizetype(rows.size()));
    for (const int row : rows)
        names.append(games.item(row)->text());
    return names;
}

Card SelectionFigures::chosenCard() const
{
    return form_.ui().Option2->isChecked() ? Card::Mbit16 : Card::Mbit4;
}

void SelectionFigures::colourImageSize(qint64 selectedBytes)
{
    QLineEdit& imageSize = *form_.ui().Combo2;
    QPalette palette = imageSize.palette();
    palette.setColor(QPalette::Text, exceedsCard(selectedBytes, chosenCard()) ? TooBig : Fits);
    imageSize.setPalette(palette);
}

void SelectionFigures::workOut()
{
    Ui::Form1& ui = form_.ui();
    form_.SourceFolder = folderPrefix(ui.Dir1->path());
    const QListWidgetItem* current = ui.File1->currentItem();
    const Figures figures =
        workOutFigures(form_.SourceFolder, current ? current->text() : QString(), selectedNames());

    ui.Combo1->setText(figures.gameBytes ? mbitText(toMbit(*figures.gameBytes)) : QString());
    colourImageSize(figures.selectedBytes);
    ui.Combo3->setText(countText(figures.count));
    ui.Combo2->setText(mbitText(imageMbit(figures.selectedBytes)));
}

void SelectionFigures::recolour()
{
    colourImageSize(sumOfLengths(form_.SourceFolder, selectedNames()));
}
