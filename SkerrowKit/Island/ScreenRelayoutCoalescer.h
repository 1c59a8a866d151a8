#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>

namespace skerrow {

/// Turns a burst of screen-change notifications into one relayout: it fires after `quiet` seconds of calm, and
/// at the latest `maxWait` seconds after the first request of the burst. Dates are monotonic-clock times.
struct ScreenRelayoutCoalescer {
    struct Step {
        enum class Kind { wait, idle, fire };
        Kind kind = Kind::idle;
        /// Seconds left, for `wait` only.
        double seconds = 0;

        static constexpr Step wait(double seconds) { return {Kind::wait, seconds}; }
        static constexpr Step idle() { return {Kind::idle, 0}; }
        static constexpr Step fire() { return {Kind::fire, 0}; }

        constexpr bool operator==(const Step& other) const
        {
            return kind == other.kind && (kind != Kind::wait || seconds == other.seconds);
        }
    };

    double quiet = 0;
    double maxWait = 0;
    std::optional<Date> first;
    std::optional<Date> last;

    ScreenRelayoutCoalescer(double quiet, double maxWait) : quiet(quiet), maxWait(maxWait) {}

    /// Notes a request; answers the delay until the next deadline.
    double request(Date now);
    /// Fires (and empties the burst) once the deadline has come.
    Step poll(Date now);
    bool isPending() const { return first.has_value(); }

    bool operator==(const ScreenRelayoutCoalescer&) const = default;
};

}  // namespace skerrow
