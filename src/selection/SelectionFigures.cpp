#include "SelectionFigures.h"

#include "app/Form1.h"
#include "platform/FileNames.h"
#include "ui_Form1.h"

#include <QEvent>

#include <algorithm>

SelectionFigures::SelectionFigures(Form1& form) : QObject(&form), form_(form)
{
    QListWidget& games = *form_.ui().File1;
    games.viewport()->installEventFilter(this);
    QItemSelectionModel* selection = games.selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this, &SelectionFigures::onListChanged);
    connect(selection, &QItemSelectionModel::currentChanged, this, &SelectionFigures::onListChanged);
}

void SelectionFigures::onListChanged()
{
    if (holds_ == 0)
        workOut();
}

bool SelectionFigures::eventFilter(QObject*, QEvent* event)
{
    // A press that changes nothing still asks the disk again, as any press does.
    if (event->type() == QEvent::MouseButtonPress && holds_ == 0)
        workOut();
    return false;
}

QStringList SelectionFigures::selectedNames() const
{
    QListWidget& games = *form_.ui().File1;
    QModelIndexList rows = games.selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList names;
    names.reserve(rows.size());
    for (const QModelIndex& row : rows)
        names.append(row.data().toString());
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
