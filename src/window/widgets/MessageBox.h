// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QPixmap;
class QWidget;

// Every message and question the program shows goes through here, so that tests can answer it.
namespace MessageBox {

// The caption every box carries.
inline const QString Title = QStringLiteral("Vexo Dorvel");

struct Box
{
    QString text;
    QString informative;   // a second line that explains the first; may be empty
    QStringList buttons;   // a question's answers, the first the one that goes on; empty for OK
    int defaultButton = 0; // the index Enter presses
};

// Which answer of a question Enter gives. Escape always gives the one that stops.
enum class Default { GoOn, Stop };

// Shows the box and returns the index of the button pressed (0 for OK).
using Presenter = std::function<int(QWidget* parent, const Box& box)>;

// A modal box with the text, no icon and an OK button; returns when it is closed.
void show(QWidget* parent, const QString& text, const QString& informative = {});

// A modal question with a warning icon and two answers; the second is the answer to Escape,
// and the default unless `preferred` says otherwise. True when the first was chosen.
bool ask(QWidget* parent, const QString& text, const QString& goOn, const QString& stop,
         Default preferred = Default::Stop, const QString& informative = {});

// The same with a third answer beside them: 0 for the first, 1 for the second (Escape's and
// Enter's), 2 for `other`.
int choose(QWidget* parent, const QString& text, const QString& goOn, const QString& stop,
           const QString& other);

// The questions' warning sign, drawn for a screen of `ratio` device pixels to the pixel: the
// style's own is a small bitmap, blurred or jagged once scaled up.
QPixmap warningSign(qreal ratio);

// Replaces how boxes are shown; an empty presenter restores the real box. Returns the old one.
Presenter setPresenter(Presenter presenter);

} // namespace MessageBox
