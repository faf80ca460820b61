#include "app/Form1.h"
#include "platform/SafeFiles.h"
#include "platform/SystemPlatform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    ignoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    SystemPlatform platform;
    Form1 window(platform);
    window.show();
    return app.exec();
}
