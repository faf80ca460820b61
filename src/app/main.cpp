#include "app/ApplicationIcon.h"
#include "app/Form1.h"
#include "platform/SystemPlatform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Lets the desktop match the window to its menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral(DORVEL_APP_ID));
    QApplication::setWindowIcon(applicationIcon());

    SystemPlatform platform;
    Form1 window(platform);
    window.show();
    return app.exec();
}
