/*
 * Converts between pointer positions, fractions of a bar and seek times, with unusable input
 * caught before any division or clamp.
 */
#include "SkerrowKit/Features/Media/MediaScrub.h"

#include <algorithm>
#include <cmath>

namespace skerrow::MediaScrub {

double fraction(double x, double width)
{
    // Written as a negation so that a NaN width is refused too.
    if (!(width > 0) || !std::isfinite(x) || !std::isfinite(width)) return 0;
    return std::clamp(x / width, 0.0, 1.0);
}

std::optional<double> position(double fraction, double duration)
{
    if (!(duration > 0) || !std::isfinite(duration) || !std::isfinite(fraction)) return std::nullopt;
    // A 200 s track dragged to the end seeks to 199; one shorter than a second seeks to 0.
    const double last = std::max(duration - 1, 0.0);
    return std::min(duration * std::clamp(fraction, 0.0, 1.0), last);
}

double edge(double fraction, double width, double knob)
{
    if (!(width > 0) || !std::isfinite(fraction)) return 0;
    // Capping at half the bar keeps the lower bound from passing the upper: width 8 and knob 20
    // give 4, the middle.
    const double half = std::min(width / 2, knob / 2);
    const double x = fraction <= 0 ? 0 : fraction > 1 ? width : fraction * width;
    return std::min(std::max(x, half), width - half);
}

int clampVolume(long long volume) { return static_cast<int>(std::clamp<long long>(volume, 0, 100)); }

}  // namespace skerrow::MediaScrub
