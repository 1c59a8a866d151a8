#pragma once

#include "SkerrowKit/Features/Timer/CountdownTimer.h"
#include "SkerrowKit/Features/Timer/Stopwatch.h"
#include "SkerrowKit/Features/Timer/TimerTicks.h"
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

/// A running or paused countdown wins; else a started stopwatch fills once a minute; else nothing.
std::optional<Progress> progress(const CountdownTimer& timer, const Stopwatch& stopwatch, Date now);

using Bar = TimerTicks::EdgeBar;
inline std::vector<Bar> bars(double width, double inset, double gap, double fraction)
{
    return TimerTicks::edgeBars(width, inset, gap, fraction);
}

}  // namespace TimerEdge
}  // namespace skerrow
