// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/ApplicationIcon.h"

#include <QDir>
#include <QFileInfo>

// The resources live in a static library and must be registered by hand; the macro declares
// a global function, so this cannot stand in a namespace.
static void initResources()
{
    Q_INIT_RESOURCE(app);
}

QIcon applicationIcon()
{
    initResources();
    QIcon icon;
    // The sizes are those the resource file lists, each file named by its own ("48.png"):
    // given the size, the icon decodes a file only when that size is drawn.
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& name : sizes.entryList(QDir::Files)) {
        const int side = QFileInfo(name).baseName().toInt();
        icon.addFile(sizes.filePath(name), side > 0 ? QSize(side, side) : QSize());
    }
    return icon;
}
