/*
 * Prepares the process and the application (file-size signal ignored first, then version, desktop
 * name and icon). Then the command line may end it with a status or move it into its start folder,
 * and only after that are the platform and the window made.
 */
#include "app/ApplicationIcon.h"
#include "app/Form1.h"
#include "app/StartFolder.h"
#include "platform/SafeFiles.h"
#include "platform/SystemPlatform.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    ignoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(DORVEL_VERSION));
    // Lets the desktop match the window to its menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral(DORVEL_APP_ID));
    QApplication::setWindowIcon(applicationIcon());

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (const std::optional<int> status = enterStartFolder(app.arguments(), out, err))
        return *status;

    // Made only after the start folder is entered, so they see the folder the user asked for.
    SystemPlatform platform;
    Form1 window(platform);
    window.show();
    return app.exec();
}
