// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/image/SelectionNotes.h"

#include "core/image/PackCheck.h"
#include "window/selection/GameList.h"
#include "window/selection/GameScan.h"
#include "window/selection/SelectionFigures.h"

#include <QLineEdit>

SelectionNotes::SelectionNotes(const Controls& controls, const SelectionFigures& figures,
                               const GameScan& scan)
    : controls_(controls), figures_(figures), scan_(scan)
{
    connect(&figures, &SelectionFigures::workedOut, this, &SelectionNotes::workOut);
}

void SelectionNotes::workOut()
{
    const GameList& games = *controls_.gameList;
    QList<NotedGame> noted;
    for (const int row : figures_.workedOutRows()) {
        // Games the scan has not reached yet, or found wanting, are weighed at Create.
        if (const std::optional<GameTraits> traits = games.traits(row))
            noted.append({games.names().at(row), *traits});
    }
    const QList<PackConcern> notes = packNotes(noted, scan_.menuMode());
    const QString whole = packQuestion({notes});
    controls_.gameCountBox->setToolTip(whole);
    emit told(notesLine(notes), whole);
}
