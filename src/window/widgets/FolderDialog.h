// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

// The one place the program asks for a folder, so that tests can answer it.
namespace FolderDialog {

using Chooser =
    std::function<QString(QWidget* parent, const QString& caption, const QString& start)>;

// A modal folder dialog opened at `start`; the folder chosen, or empty when cancelled.
QString choose(QWidget* parent, const QString& caption, const QString& start);

// The dialog `choose` shows, not yet shown.
std::unique_ptr<QFileDialog> makeDialog(QWidget* parent, const QString& caption,
                                        const QString& start);

// Replaces how the folder is asked for; an empty chooser restores the real dialog. Returns the
// old one.
Chooser setChooser(Chooser chooser);

} // namespace FolderDialog
