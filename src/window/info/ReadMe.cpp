// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/info/ReadMe.h"

#include "card/Card.h"
#include "platform/Platform.h"
#include "window/widgets/TextViewer.h"

// The path is built by the platform from the program folder and ReadMeName, then handed to
// openText along with the window.
void viewReadMe(Platform& platform, const QString& programFolder, QWidget* window)
{
    openText(platform, platform.pathIn(programFolder, ReadMeName), window);
}
