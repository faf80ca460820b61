// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "card/Card.h"

#include <QString>
#include <QStringList>

// What stands against sending an image, found before the card is erased for it, the same way
// for the window's question and dorvel-cli's refusal. A send erases the card first: an image
// that would not work costs the card its contents and a flash cycle.
struct SendCheck
{
    QString image;        // its path, as given
    QStringList findings; // each a line naming what is wrong: "no game follows the menu area"
};

// Reads the image: that it is a regular file, that it fits the card, that its menu area is the
// menu template's (when `templatePath` is not empty), and that a walk over its games finds at
// least one game and only games whose headers would start, up to its end or its padding.
SendCheck checkSend(const QString& imagePath, Card card, const QString& templatePath);

// The window's question: the image by its file name, then each finding, at most 20 of them and
// then "and N more", so that the box stays on the screen.
QString sendQuestion(const SendCheck& check);
