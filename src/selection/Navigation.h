#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class Form1;
class Platform;

// Keeps the drive list, the folder list, both file lists and the process's current folder
// pointing at one folder. A move happens whole or not at all: a folder or drive that cannot
// be read leaves everything where it was, silently.
class Navigation : public QObject
{
    Q_OBJECT

public:
    Navigation(Form1& form, Platform& platform);

    void start(const QString& folder);

    // The user picked another entry in the drive list.
    void driveChosen();

    // Moves every list and the current folder to `path`; false, with nothing moved, when the
    // folder cannot be read.
    bool openFolder(const QString& path);

    // Lists the images of the folder shown anew, keeping the chosen one: an image just
    // written must be there to send.
    void refreshImages();

private:
    bool moveTo(const QString& path, bool starting);
    void showVolume(const QString& root);

    Form1& form_;
    Platform& platform_;
    QHash<QString, QString> lastFolderOn_; // volume root -> folder last shown on it this run
};
