// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationIcon.h"

#include <QDir>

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
    // The sizes are those the resource file lists; each file tells its own.
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& name : sizes.entryList(QDir::Files))
        icon.addFile(sizes.filePath(name));
    return icon;
}
