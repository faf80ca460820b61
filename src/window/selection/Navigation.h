// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/Card.h"
#include "core/selection/ListedGames.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QHash>
#include <QString>
#include <functional>

class FolderList;
class GameList;
class Platform;
class QComboBox;
class QListWidget;

// Keeps the drive list, the folder list, both file lists and the process's current folder
// pointing at one folder. A move happens whole or not at all: a folder or drive that cannot
// be read leaves everything where it was, silently.
class Navigation
{
    Q_DECLARE_TR_FUNCTIONS(Navigation)

public:
    struct Controls
    {
        QComboBox* driveList;
        FolderList* folderList;
        GameList* gameList;
        QListWidget* imageList;
    };

    Navigation(const Controls& controls, Platform& platform);
    ~Navigation();

    void start(const QString& folder);

    // The user picked another entry in the drive list.
    void driveChosen();

    // Moves every list and the current folder to `path`; false, with nothing moved, when the
    // folder cannot be read.
    bool openFolder(const QString& path);

    // The image list is shown, or hidden. Shown, it lists the folder's images anew, keeping
    // the chosen one (an image just written must be there to send), and, as long as it is
    // shown, tells the pack images from the rest once their files have been walked.
    void showImages(bool shown);
    // An image was just written at `path`: when it lies in the folder shown, the lists are read
    // again, the selected games stay selected (so their figures are those of the files now),
    // and the image is the one chosen to send.
    void imageWritten(const QString& path);
    // The walk of the image list's files; finished when none is under way.
    QFuture<QList<ListedImage>> imageWalk() const { return walker_.future(); }
    // Whether the games inside the listing's pack images are shown beneath them, as the walk
    // of its files found them.
    bool imageGamesShown() const { return imageGamesShown_; }

private:
    void selectDrive(const QString& root);
    void fillImages(const QStringList& names);
    void fillImages(const QList<ListedImage>& images);
    void walkImages();
    void imagesWalked();
    void keepingTheChoice(const std::function<void()>& refill);
    void walkForImageGames();
    void imageGamesWalked();

    Controls controls_;
    Platform& platform_;
    QStringList imageNames_;          // what the image list holds
    QList<ListedImage> imagesListed_; // and how it tells them, while shown
    QFutureWatcher<QList<ListedImage>> walker_;
    QStringList listedGames_; // the game list's files, without the games inside images
    QFutureWatcher<void> gameWalker_;
    bool imageGamesShown_ = false;
    bool imagesShown_ = false;
    QHash<QString, QString> lastFolderOn_; // volume root -> folder last shown on it this run
};
