// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/selection/SizeAccounting.h"

#include <QColor>
#include <QHash>
#include <QObject>

class FolderList;
class GameList;
class QLabel;
class QLineEdit;
class QRadioButton;

// Shows the game size, the image size with its colour and the room left on the card, and the
// number of games beside the game list. The figures follow every change of the list's
// selection or current entry and every press on it, worked out once for each: what Create
// later reads back always describes the selection.
class SelectionFigures : public QObject
{
    Q_OBJECT

public:
    // The image size's text colour when the image exceeds the card, which Create reads back.
    // A fitting image keeps the text colour of the palette the box has from its theme.
    static inline const QColor TooBig = QColor(255, 0, 0);
    // TooBig as the box shows it on `background`: on a dark one, lighter where pure red would
    // not stand out.
    static QColor tooBigOn(const QColor& background);

    struct Controls
    {
        GameList* gameList;
        FolderList* folderList; // the folder the games are in
        QLineEdit* gameSizeBox;
        QLineEdit* imageSizeBox;
        QLineEdit* gameCountBox;
        QRadioButton* bigCardOption; // the 16 Mbit card; the 4 Mbit card otherwise
        QLabel* roomLabel;           // the room left, in a few words
    };

    explicit SelectionFigures(const Controls& controls);

    // Colours the image size for the chosen card and tells the room left on it; changes no
    // figure.
    void recolour();

    // The full paths of the selected games, in list order.
    QStringList selectedGames() const;

    // The rows the figures were last worked out for, in list order: what else is worked out
    // with them takes these rather than walking the selection again.
    const QList<int>& workedOutRows() const { return rows_; }

    // The card the image size is coloured for.
    Card chosenCard() const;

    // The figures last worked out: the selected games' spans and where they go on the card.
    const Figures& figures() const { return figures_; }

signals:
    // The boxes show figures worked out anew: once a settle, which is what the tests count
    // to hold the trigger policy to one computation an action.
    void workedOut();

private:
    void workOut();
    QStringList selectedNames() const;
    QStringList namesOf(const QList<int>& rows) const;
    void colourImageSize(qint64 placedBytes);
    // In the image size's tooltip and in the game list's marking.
    void showRoomLeft(qint64 placedBytes);
    // Whether the entry of `row` would still fit beside the selection.
    bool fitsBeside(int row) const;

    Controls controls_;
    // The folder prefix the figures were last worked out in; empty before the first time.
    QString SourceFolder;
    QList<int> rows_;
    Figures figures_;
    mutable QHash<int, bool> fitting_; // what fitsBeside found since the last figures
};
