/*
 * Shows the program's message boxes: a plain notice with an OK button, or a warning with a go-on
 * and a stop button. A presenter put in place through setPresenter receives every box instead and
 * gives the answer. ask() turns the answer 0 into true.
 */
#include "MessageBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace MessageBox {
namespace {

Presenter& presenter()
{
    static Presenter current;
    return current;
}

int present(QWidget* parent, const Box& box)
{
    // A presenter that is set gets the box, and its answer is returned as it is.
    if (presenter())
        return presenter()(parent, box);

    QMessageBox real(box.buttons.isEmpty() ? QMessageBox::NoIcon : QMessageBox::Warning, Title,
                     box.text, QMessageBox::NoButton, parent);
    real.setInformativeText(box.informative);
    if (box.buttons.isEmpty()) {
        real.setStandardButtons(QMessageBox::Ok);
        real.exec();
        return 0;
    }
    QPushButton* goOn = real.addButton(box.buttons.value(0), QMessageBox::AcceptRole);
    QPushButton* stop = real.addButton(box.buttons.value(1), QMessageBox::RejectRole);
    // Enter and Escape both choose stop.
    real.setDefaultButton(stop);
    real.setEscapeButton(stop);
    real.exec();
    // Any way of closing other than the go-on button, such as the close box, answers 1, like stop.
    return real.clickedButton() == goOn ? 0 : 1;
}

} // namespace

void show(QWidget* parent, const QString& text, const QString& informative)
{
    present(parent, {text, informative, {}});
}

bool ask(QWidget* parent, const QString& text, const QString& goOn, const QString& stop)
{
    return present(parent, {text, {}, {goOn, stop}}) == 0;
}

Presenter setPresenter(Presenter replacement)
{
    // The previous presenter is returned so the caller can put it back. An empty one brings back
    // the real dialog.
    return std::exchange(presenter(), std::move(replacement));
}

} // namespace MessageBox
