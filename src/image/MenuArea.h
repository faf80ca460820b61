#pragma once

#include <QString>

// The head of every pack image: the menu template's first bytes, which carry the card's menu
// code. The first game begins right behind it.
inline constexpr qint64 MenuAreaBytes = 32768;

// The menu template that comes with the card, in the program folder (found whatever its case).
inline const QString MenuTemplateName = QStringLiteral("Dorvel.16m");
