#pragma once

#include "rom/DatCatalogue.h"
#include "rom/RomVerdict.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What stands against packing the collected games, worked out the same way for the window's
// question and dorvel-cli's refusal.
struct PackConcern
{
    QString game; // its path, as collected or given
    QString text; // what is wrong with it: "will not start"
};

struct PackCheck
{
    QList<PackConcern> concerns; // in the order of the games
};

// Reads each game's header against the menu area (the template's first 32 KiB, empty when
// there is none); a game whose verdict is serious is a concern, and so is one the DAT files
// list as a bad dump.
PackCheck checkPack(const QStringList& games, const QByteArray& menuArea,
                    const DatCatalogue& catalogue = {});

// "NAME: will not start", naming the game as `name`.
QString concernLine(const QString& name, const PackConcern& concern);

// The window's question: each concern by its file name, at most 20 of them and then
// "and N more", so that the box stays on the screen.
QString packQuestion(const PackCheck& check);
