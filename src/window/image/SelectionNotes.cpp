// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/image/SelectionNotes.h"

#include "core/image/PackCheck.h"
#include "window/selection/GameList.h"
#include "window/selection/GameScan.h"
#include "window/selection/SelectionFigures.h"

#include <QLineEdit>
#include <algorithm>

SelectionNotes::SelectionNotes(const Controls& controls, const SelectionFigures& figures,
                               const GameScan& scan)
    : controls_(controls), figures_(figures), scan_(scan)
{
    connect(&figures, &SelectionFigures::workedOut, this, &SelectionNotes::workOut);
    // Games that came in selected, by a drop or a start, are told of once the scan reads them.
    connect(&scan, &GameScan::applied, this, [this] {
        if (!figures_.workedOutRows().isEmpty())
            workOut();
    });
}

void SelectionNotes::workOut()
{
    const GameList& games = *controls_.gameList;
    QList<NotedGame> noted;
    // Those found wanting count as Create's question counts them.
    QList<PackConcern> notes;
    for (const int row : figures_.workedOutRows()) {
        // Games the scan has not reached yet are weighed at Create.
        if (games.warns(row))
            notes.append({{games.names().at(row)},
                          games.item(row)->data(Qt::AccessibleDescriptionRole).toString(),
                          true,
                          {}});
        else if (const std::optional<GameTraits> traits = games.traits(row))
            noted.append({games.names().at(row), *traits});
    }
    notes.append(packNotes(noted, scan_.menuMode()));
    const QString whole = packQuestion({notes});
    controls_.gameCountBox->setToolTip(whole);
    emit told(notesLine(notes), whole);
}
