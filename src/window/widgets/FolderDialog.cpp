// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/widgets/FolderDialog.h"

#include <QFileDialog>

namespace FolderDialog {
namespace {

Chooser& chooser()
{
    static Chooser current;
    return current;
}

} // namespace

QString choose(QWidget* parent, const QString& caption, const QString& start)
{
    if (chooser())
        return chooser()(parent, caption, start);
    // Its files shown too: a card folder is told by the template and the transfer program in it.
    return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::Options());
}

Chooser setChooser(Chooser replacement)
{
    return std::exchange(chooser(), std::move(replacement));
}

} // namespace FolderDialog
