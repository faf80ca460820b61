// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/selection/DroppedFiles.h"
#include "core/selection/ListedGames.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/StartFolder.h"
#include "core/transfer/Sender.h"
#include "platform/ConsoleText.h"
#include "platform/FileNames.h"
#include "platform/OutputRelay.h"
#include "platform/ProcessStart.h"
#include "platform/SafeFiles.h"
#include "platform/SystemPlatform.h"
#include "platform/Translations.h"
#include "platform/UserSettings.h"
#include "window/ApplicationIcon.h"
#include "window/DeferredIconStyle.h"
#include "window/Form1.h"
#include "window/selection/Navigation.h"
#include "window/widgets/MessageBox.h"

#include <QApplication>
#include <QTextStream>

namespace {

// Help, the version and a refusal reach whoever started us: where there is no console to print
// them on (a start from Explorer, a link or "Open with"), a box shows them.
void tellStarter(const QString& outText, const QString& errText)
{
    if (!outText.isEmpty() && !writeToStarter(stdout, outText))
        MessageBox::show(nullptr, outText.trimmed());
    if (!errText.isEmpty() && !writeToStarter(stderr, errText))
        MessageBox::show(nullptr, errText.trimmed());
}

} // namespace

int main(int argc, char* argv[])
{
    prepareThreadEnds();
    // Before anything of the window: the sender must not depend on the display.
    if (Sender::isAsked(argc, argv))
        return Sender::run(argc, argv);
    ensureStandardDescriptors();
    ignoreFileSizeLimitSignal();
#ifdef Q_OS_LINUX
    // With no display Qt would end the program before it has read its command line; --help,
    // --version and a wrong folder still get their answers, and the window a clear refusal.
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
#else
    const bool noDisplay = false;
#endif
    QApplication app(argc, argv);
    // Before any window: the style is chosen once, and the menu bar asks it as it is made.
    QApplication::setStyle(new DeferredIconStyle);
    QApplication::setApplicationVersion(QStringLiteral(DORVEL_VERSION));
    // Lets the desktop match the window to its menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral(DORVEL_APP_ID));
    const Translations translations;

    // Qt has taken its own options out of argv by now; a folder's name is kept as its bytes.
    const QStringList arguments = commandLineArguments(argc, argv);
    StartArguments given;
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    if (const std::optional<int> status = readStartArguments(arguments, out, err, given)) {
        out.flush();
        err.flush();
        tellStarter(outText, errText);
        return *status;
    }
    if (noDisplay && QGuiApplication::platformName() == QLatin1String("offscreen")) {
        err << "dorvel: "
            << QCoreApplication::translate("main", "there is no display to open the window on")
            << '\n';
        err.flush();
        tellStarter({}, errText);
        return 1;
    }

    SystemPlatform platform;
    const QString programFolder =
        chooseProgramFolder({given.folder, platform.currentFolder(), rememberedCardFolder(),
                             readOpenedFiles(given.files, listingPatterns()).folder},
                            platform);
    Form1 window(platform, {programFolder, given.files, rememberedCardMbit(), true});
    // Every size of the icon is decoded for the window system; the window need not wait.
    QObject::connect(&window, &Form1::painted,
                     [] { QApplication::setWindowIcon(applicationIcon()); });
    window.show();
    if (given.demo)
        window.openDemo();
    const int status = app.exec();
    // What the transfer program printed last is on its way to our output yet.
    OutputRelay::settle(500);
    return status;
}
