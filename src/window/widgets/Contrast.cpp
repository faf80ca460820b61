// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/widgets/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB curve on each channel, then weights the channels, so white gives 1 and black
// gives 0.
double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

QColor mixed(const QColor& from, const QColor& to, double share)
{
    // Mixes the stored sRGB values directly, not in linear light: share 0 gives `from`, 1 gives
    // `to`, and the result is opaque.
    const auto channel = [share](float a, float b) { return a + (b - a) * share; };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()));
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double one = luminance(a), other = luminance(b);
    // The order of the two colours does not matter; white against black gives 1.05 / 0.05 = 21.
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

QColor readableOn(const QColor& colour, const QColor& background, double ratio)
{
    if (contrastRatio(colour, background) >= ratio)
        return colour;
    const QColor towards = luminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    // Tries 5%, 10% and so on towards `towards`, returning the first mix that reaches the ratio;
    // if none does, the full white or black.
    for (int step = 1; step <= 20; ++step) {
        const QColor candidate = mixed(colour, towards, step / 20.0);
        if (contrastRatio(candidate, background) >= ratio)
            return candidate.toRgb();
    }
    return towards;
}
