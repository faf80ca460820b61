#pragma once

#include "selection/SizeAccounting.h"

#include <QColor>
#include <QObject>

class Form1;

// Shows the game size, the image size with its colour and the number of games beside the
// game list. The figures follow every change of the list's selection or current entry and
// every mouse press on it, so what Create later reads back always describes the selection.
class SelectionFigures : public QObject
{
    Q_OBJECT

public:
    static inline const QColor TooBig = QColor(255, 0, 0);
    static inline const QColor Fits = QColor(0, 0, 0);

    explicit SelectionFigures(Form1& form);

    // Works out the figures anew and records the folder they were taken from.
    void workOut();

    // Colours the image size for the chosen card; changes no text.
    void recolour();

    enum class After { WorkOut, KeepStartTexts };

    // Holds the figures while the game list is refilled, and works them out once after;
    // the first filling at start-up leaves the start texts alone.
    class Hold
    {
    public:
        Hold(SelectionFigures& figures, After after) : figures_(figures), after_(after)
        {
            ++figures_.holds_;
        }
        ~Hold()
        {
            if (--figures_.holds_ == 0 && after_ == After::WorkOut)
                figures_.workOut();
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        SelectionFigures& figures_;
        After after_;
    };

    // The selected entries of the game list, in list order.
    QStringList selectedNames() const;

private:
    Card chosenCard() const;
    void colourImageSize(qint64 selectedBytes);
    void onListChanged();

    Form1& form_;
    int holds_ = 0;
};
