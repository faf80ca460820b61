// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// How far apart two colours read, as the ratio of their relative luminances (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

// `colour` where it stands out from `background` at least by `ratio`; else moved towards
// white on a dark background, black on a light one, only as far as needed.
QColor readableOn(const QColor& colour, const QColor& background, double ratio = 4.5);
