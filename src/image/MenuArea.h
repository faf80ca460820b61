#pragma once

#include <QtGlobal>

// The head of every pack image: the menu template's first bytes, which carry the card's menu
// code. The first game begins right behind it.
inline constexpr qint64 MenuAreaBytes = 32768;
