/*
 * Converts times, fractions and pointer offsets into lit tick counts, tick places on a rounded
 * rectangle, edge bar spans and whole minutes. The outline is walked by distance: side and corner
 * lengths are worked out once, then each tick is placed by finding the piece its distance falls
 * in. Nothing is kept between calls, so a drag passes in its earlier value.
 */
#include "SkerrowKit/Features/Timer/TimerTicks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skerrow {
namespace TimerTicks {

int lit(double fraction, int count)
{
    // The negated comparison also sends NaN to 0.
    if (!(fraction > 0) || count < 1) return 0;
    const double f = std::min(fraction, 1.0);
    return std::min(static_cast<int>(std::ceil(f * count)), count);
}

int idleLit(int minutes, int count) { return lit(static_cast<double>(minutes) / 60.0, count); }

int stopwatchLit(double elapsed, int count)
{
    if (!(elapsed > 0) || count < 1) return 0;
    // 75 s at 60 ticks leaves 15 s of the minute and lights 15.
    return static_cast<int>(std::trunc(std::fmod(elapsed, 60.0) / 60.0 * count));
}

namespace {

using std::numbers::pi;

Tick tickAt(double d, double W, double H, double r, double a, double b, double q)
{
    // The corners' angle when r is 0 is their base value: each corner is a point.
    const auto turn = [r](double along, double base) { return r > 0 ? along / r + base : base; };
    // d runs clockwise from the left end of the top edge's straight part; each piece passed is
    // subtracted, so d is always the distance into the current piece.
    if (d <= a) return {r + d, 0, -pi / 2};
    d -= a;
    if (d <= q) {
        const double t = turn(d, -pi / 2);
        return {W - r + r * std::cos(t), r + r * std::sin(t), t};
    }
    d -= q;
    if (d <= b) return {W, r + d, 0};
    d -= b;
    if (d <= q) {
        const double t = turn(d, 0);
        return {W - r + r * std::cos(t), H - r + r * std::sin(t), t};
    }
    d -= q;
    if (d <= a) return {W - r - d, H, pi / 2};
    d -= a;
    if (d <= q) {
        const double t = turn(d, pi / 2);
        return {r + r * std::cos(t), H - r + r * std::sin(t), t};
    }
    d -= q;
    if (d <= b) return {0, H - r - d, pi};
    d -= b;
    // Rounding can leave d a little past the last corner, so it is capped at the corner's length.
    const double t = turn(std::min(q, d), pi);
    return {r + r * std::cos(t), r + r * std::sin(t), t};
}

}  // namespace

std::vector<Tick> positions(double width, double height, double radius, int count)
{
    if (count < 1 || !(width > 0) || !(height > 0)) return {};
    const double r = radius > 0 ? std::min(radius, std::min(width, height) / 2) : 0;
    const double a = width - 2 * r;
    const double b = height - 2 * r;
    const double q = r * pi / 2;
    const double length = 2 * a + 2 * b + 4 * q;
    std::vector<Tick> ticks;
    ticks.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // For a 100 by 60 frame with radius 10, a is 80, so tick 0 lies 40 along the straight
        // part, at x = 50.
        double s = a / 2 + length * i / count;
        if (s >= length) s -= length;
        ticks.push_back(tickAt(s, width, height, r, a, b, q));
    }
    return ticks;
}

std::vector<EdgeBar> edgeBars(double width, double inset, double gap, double fraction)
{
    if (!(width > 2 * inset) || !std::isfinite(fraction)) return {};
    const double avail = width - 2 * inset;
    const double f = std::clamp(fraction, 0.0, 1.0);
    const double notch = std::min(gap, avail);
    if (!(notch > 0)) return {{inset, avail, f * avail}};
    const double half = (width - notch) / 2 - 2 * inset;
    if (!(half > 0)) return {};
    const double fill = f * 2 * half;
    // With width 200, inset 10, gap 40 and fraction 0.75, each bar is 60 long and fill is 90: the
    // first bar is full and the second, at x = 130, is lit for 30.
    return {{inset, half, std::min(half, fill)}, {inset + (width + notch) / 2, half, std::max(fill - half, 0.0)}};
}

int minutes(double dx, double dy, std::optional<int> previous)
{
    if (dx == 0 && dy == 0) return previous.value_or(0);
    // Swapping the arguments and negating dy measures clockwise from straight up; a pointer due
    // right gives 0.25, or 15 minutes.
    double turn = std::atan2(dx, -dy) / (2 * pi);
    if (turn < 0) turn += 1;
    int m = static_cast<int>(std::round(turn * 60));
    if (previous) {
        // The dial stops at the full hour or at zero instead of wrapping across 12 o'clock.
        if (*previous >= 45 && m <= 15) m = 60;
        else if (*previous <= 15 && m >= 45) m = 0;
    }
    return std::clamp(m, 0, 60);
}

}  // namespace TimerTicks

namespace TimerRulerMath {

int clamp(int minutes) { return std::clamp(minutes, minMinutes, maxMinutes); }

int minutes(int start, double translation, double step)
{
    if (!(step > 0)) return clamp(start);
    // Counted from the value at the start of the drag: 25 with a translation of 30 and a step of
    // 10 gives 22.
    return clamp(start - static_cast<int>(std::round(translation / step)));
}

double duration(int minutes) { return clamp(minutes) * 60.0; }

}  // namespace TimerRulerMath
}  // namespace skerrow
