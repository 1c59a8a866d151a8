#pragma once

#include "SkerrowKit/Features/Timer/CountdownTimer.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <vector>

namespace skerrow {

/// The thin bars along the closed island's bottom edge that show a countdown or a stopwatch, one under each wing.
namespace TimerEdge {

/// Points from each end of the edge and from the notch gap.
inline constexpr double inset = 18;
inline constexpr double pausedOpacity = 0.4;

struct Progress {
    /// Lit share of the bars, 0...1.
    double fraction = 0;
    /// Paused: the lit part is drawn dimmed.
    bool dimmed = false;
    bool operator==(const Progress&) const = default;
};

/// The share of a running or paused countdown still left; 0 when its length is not above 0.
double fractionLeft(const CountdownTimer::State& state, Date now);
/// A running or paused countdown wins; else a started stopwatch fills once a minute; else nothing.
std::optional<Progress> progress(const CountdownTimer& timer, const Stopwatch& stopwatch, Date now);

struct Bar {
    double x = 0;
    double length = 0;
    double filled = 0;
    bool operator==(const Bar&) const = default;
};
/// One bar across the edge without a gap, else one each side of it, lit from the left; none when the edge is too
/// short or the fraction is not a number.
std::vector<Bar> bars(double width, double inset, double gap, double fraction);

}  // namespace TimerEdge
}  // namespace skerrow
