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

std::unique_ptr<QFileDialog> makeDialog(QWidget* parent, const QString& caption,
                                        const QString& start)
{
    auto dialog = std::make_unique<QFileDialog>(parent, caption, start);
    dialog->setFileMode(QFileDialog::Directory);
    // Its files shown too: a card folder is told by the template and the transfer program in it.
    dialog->setOption(QFileDialog::ShowDirsOnly, false);
    return dialog;
}

QString choose(QWidget* parent, const QString& caption, const QString& start)
{
    if (chooser())
        return chooser()(parent, caption, start);
    const std::unique_ptr<QFileDialog> dialog = makeDialog(parent, caption, start);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles().value(0);
}

Chooser setChooser(Chooser replacement)
{
    return std::exchange(chooser(), std::move(replacement));
}

} // namespace FolderDialog
