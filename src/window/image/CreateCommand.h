// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/image/PackImage.h"
#include "core/image/PendingList.h"

#include <QObject>
#include <functional>

class FolderList;
class GameList;
class Platform;
class QLineEdit;
class QPushButton;
class QWidget;
class SelectionFigures;

// The Create button: a first press checks the figures and collects the selection, a second
// press (in the naming view) writes the image.
class CreateCommand : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QWidget* window; // parent of the message boxes
        QLineEdit* imageSizeBox;
        QLineEdit* gameCountBox;
        QLineEdit* imageNameBox;
        QPushButton* createButton;
        QPushButton* abortButton;
        FolderList* folderList; // where the image goes
        GameList* gameList;     // the games' dumps, as far as the list has looked them up
    };

    // `imageBeingSent` names the image a send under way reads, which Create must not replace.
    CreateCommand(const Controls& controls, const SelectionFigures& figures,
                  const Platform& platform, std::function<QString()> programFolder,
                  std::function<QString()> imageBeingSent = {});

    void run();

signals:
    void namingViewWanted();
    // What was written, in a line for the user: "GB-IMG.GB written: 3 games, 2,25 Mbit".
    void imageWritten(const QString& summary);
    // The image now stands at `path`.
    void writtenAt(const QString& path);
    // The image could not be written; the selection view should come back.
    void writeFailed();
    // Something the user should know of the pack, in a line.
    void notice(const QString& text);

private:
    void collectSelection();
    // False when the user, told what stands against the games or what they will meet on the
    // card, would rather not pack them. `listsPending` tells whether the DAT files were still
    // being read, so that no game was checked against them.
    bool mayPack(const QStringList& games, bool& listsPending) const;
    QString templatePath() const;
    void writeImage();

    Controls controls_;
    const SelectionFigures& figures_;
    const Platform& platform_;
    std::function<QString()> programFolder_;
    std::function<QString()> imageBeingSent_;
    PendingList pendingList_;
    CardCheck checked_; // the card and the games' lengths at the first press
};
