// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class Platform;

// Where a viewer shows a file first: a guide from its start, a log at its newest lines.
enum class ShownFrom { Start, End };

// Opens a text file in the system's program for text files and returns at once. Where there is
// none, the file shows in a TextViewer over `window` instead.
void openText(Platform& platform, const QString& path, QWidget* window,
              ShownFrom from = ShownFrom::Start);

// A plain window that shows a text file, read-only; it goes away when closed.
class TextViewer : public QDialog
{
    Q_OBJECT

public:
    explicit TextViewer(const QString& path, QWidget* parent = nullptr,
                        ShownFrom from = ShownFrom::Start);
};
