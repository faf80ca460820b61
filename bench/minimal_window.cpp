// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the start-up benchmark: the least a Qt Widgets program does to show a window
// with a line of text in it (the text brings in the font system, which any real window needs).
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Vexo Dorvel"));
    window.resize(364, 270);
    window.show();
    return app.exec();
}
