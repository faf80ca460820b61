/*
 * Every message goes through one presenter kept in a function-local static: setPresenter swaps it
 * in and hands back the old one, and show uses it when set, else a modal QMessageBox.
 */
#include "MessageBox.h"

#include <QMessageBox>

namespace MessageBox {
namespace {

Presenter& presenter()
{
    static Presenter current;
    return current;
}

} // namespace

void show(QWidget* parent, const QString& text)
{
    if (presenter()) {
        presenter()(parent, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, Title, text, QMessageBox::Ok, parent);
    box.exec();
}

Presenter setPresenter(Presenter replacement)
{
    return std::exchange(presenter(), std::move(replacement));
}

} // namespace MessageBox
