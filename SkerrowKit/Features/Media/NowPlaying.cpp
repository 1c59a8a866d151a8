/*
 * Derives a track's identity, its progress and its time labels, tolerating times that are
 * negative, NaN or infinite.
 */
#include "SkerrowKit/Features/Media/NowPlaying.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cmath>

namespace skerrow {
namespace {

// Far beyond any track, and still exact in a double and an int64.
constexpr double longestTime = 9.0e15;

std::int64_t wholeSeconds(double seconds)
{
    // False for NaN as well, so NaN reads as 0. The cap below then keeps infinity from reaching
    // the integer cast, which is undefined for values out of range.
    if (!(seconds > 0)) return 0;
    return static_cast<std::int64_t>(std::floor(std::min(seconds, longestTime)));
}

}  // namespace

std::string NowPlaying::trackKey() const
{
    // Keeps the parts apart, so that title "ab" with artist "c" differs from "a" with "bc".
    const char separator = '\x1f';
    return std::string(MediaSources::rawValue(source)) + separator + title + separator + artist + separator + album;
}

double NowPlaying::progress() const
{
    if (!(duration > 0)) return 0;
    const double fraction = position / duration;
    if (!(fraction > 0)) return 0;
    return std::min(fraction, 1.0);
}

std::string NowPlaying::formatTime(double seconds)
{
    const std::int64_t s = wholeSeconds(seconds);
    if (s < 3600) return formatted("%lld:%02lld", {s / 60, s % 60});
    return formatted("%lld:%02lld:%02lld", {s / 3600, (s % 3600) / 60, s % 60});
}

std::string NowPlaying::formatRemaining(double position, double duration)
{
    if (!std::isfinite(position) || !std::isfinite(duration) || !(duration > 0)) return "-0:00";
    // Each time is floored before subtracting, so the labels add up: 61.9 of 200.5 seconds gives
    // 200 - 61 = 139, "-2:19", beside "1:01" elapsed.
    const std::int64_t d = wholeSeconds(duration);
    const std::int64_t p = wholeSeconds(std::min(position, duration));
    std::string text = "-";
    text += formatTime(static_cast<double>(std::max<std::int64_t>(d - p, 0)));
    return text;
}

}  // namespace skerrow
