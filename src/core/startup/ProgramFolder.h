// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Platform;

// Where the window looks for the menu template, the transfer program and the ReadMe.
struct ProgramFolderSources
{
    QString argument;    // the folder named on the command line; empty when none was
    QString current;     // the folder the program was started in
    QString remembered;  // the card folder the user chose last time; empty when none
    QString gamesFolder; // the folder of the game files named on the command line; empty when none
};

// The folder named on the command line; else the first of the current folder, the remembered
// card folder and the folder of the games named that holds the menu template; else the
// current folder. A menu starts programs in the home folder, where nothing of the card is.
QString chooseProgramFolder(const ProgramFolderSources& sources, const Platform& platform);

// Neither the menu template nor the transfer program is there: a folder the user has not
// made a card folder, such as the home folder a menu starts programs in.
bool lacksCardKit(const QString& folder, const Platform& platform);

// "No Dorvel.16m and no GBT in FOLDER" and the like; empty when the folder holds both.
QString programFolderNotice(const QString& folder, const Platform& platform);
