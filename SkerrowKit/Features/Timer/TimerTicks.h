#pragma once

#include <optional>
#include <vector>

namespace skerrow {

/// The arithmetic of the timer's tick rings, the closed island's edge bars and the dial drag.
namespace TimerTicks {

inline constexpr int count = 60;

struct Tick {
    /// From the frame's left and top edges, y growing downwards.
    double x = 0;
    double y = 0;
    /// The outline's outward normal in radians: −π/2 up, 0 right, π/2 down, π left.
    double angle = 0;
    bool operator==(const Tick&) const = default;
};

struct EdgeBar {
    double x = 0;
    double length = 0;
    /// Lit from the bar's start, 0...length.
    double filled = 0;
    bool operator==(const EdgeBar&) const = default;
};

/// Any positive fraction lights at least one tick; 1 or more lights all.
int lit(double fraction, int count);
int idleLit(int minutes, int count);
/// The seconds into the current minute.
int stopwatchLit(double elapsed, int count);
/// `count` ticks spread evenly along a rounded rectangle, clockwise from the middle of its top edge.
std::vector<Tick> positions(double width, double height, double radius, int count);
/// One bar across the edge, or two around a middle `gap`, filled through both as one; none when nothing fits.
std::vector<EdgeBar> edgeBars(double width, double inset, double gap, double fraction);
/// The minute (0...60) a pointer at an offset from a 60-minute dial's centre points at; with the drag's previous
/// value it does not wrap across 12 o'clock.
int minutes(double dx, double dy, std::optional<int> previous);

}  // namespace TimerTicks

/// The minutes a countdown can be set to on the ruler or the dial, and the ruler's drag.
namespace TimerRulerMath {

inline constexpr int minMinutes = 1;
inline constexpr int maxMinutes = 120;

int clamp(int minutes);
/// Each step to the right lowers the value by a minute; from the value when the drag began, so it never drifts.
int minutes(int start, double translation, double step);
double duration(int minutes);

}  // namespace TimerRulerMath

}  // namespace skerrow
