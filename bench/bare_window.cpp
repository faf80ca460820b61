// SPDX-License-Identifier: GPL-3.0-or-later
// The second baseline of the start-up benchmark: the main window's design, set up from its .ui
// and shown, with none of the tool's own work. What its controls alone cost Qt to show.
#include "ui_Form1.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    Ui::Form1 design;
    design.setupUi(&window);
    window.show();
    return app.exec();
}
