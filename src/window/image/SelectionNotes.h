// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class GameList;
class GameScan;
class QLineEdit;
class SelectionFigures;

// Tells what the selected games will meet on the card (shared saves, the menu's console mode,
// a clock) in the number-of-games box's tooltip and in one line, with the pack check's own
// rule, from what the header scan found: worked out with the figures, once a settle, without
// reading a file.
class SelectionNotes : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        GameList* gameList;
        QLineEdit* gameCountBox;
    };

    SelectionNotes(const Controls& controls, const SelectionFigures& figures, const GameScan& scan);

signals:
    // `line` in a few words, `whole` as the tooltip tells it; both empty when nothing.
    void told(const QString& line, const QString& whole);

private:
    void workOut();

    Controls controls_;
    const SelectionFigures& figures_;
    const GameScan& scan_;
};
