#pragma once

#include <QDialog>

class Platform;
class QWidget;

// Opens the program folder's ReadMe.TXT in the system's text editor and returns at once. Where
// no program opens text files, the file shows in a ReadMeViewer over `window` instead.
void viewReadMe(Platform& platform, const QString& programFolder, QWidget* window);

// A plain window that shows a text file, read-only; it goes away when closed.
class ReadMeViewer : public QDialog
{
    Q_OBJECT

public:
    explicit ReadMeViewer(const QString& path, QWidget* parent = nullptr);
};
