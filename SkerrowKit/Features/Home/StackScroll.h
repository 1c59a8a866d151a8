#pragma once

#include <limits>
#include <optional>

namespace skerrow {

/// Turns vertical scrolling over the smart stack into single steps: one per touchpad gesture once it has
/// travelled 14 points one way, one per wheel notch. A negative delta (the content moving up, the next member
/// rising from below) steps forward (+1).
class StackScroll {
public:
    static constexpr double threshold = 14;
    /// Touchpads on X11 tell no gesture phases: a pause this long between events starts a new gesture.
    static constexpr double idleGap = 0.35;

    struct Event {
        /// Pixel deltas of a touchpad, rather than the notches of a wheel.
        bool precise = false;
        bool began = false;
        bool ended = false;
        /// The inertia after the fingers lift.
        bool momentum = false;
        double dy = 0;
        /// Seconds on any steady clock.
        double time = 0;
    };

    struct Outcome {
        /// Whether the event is the stack's, and goes no further.
        bool consumed = false;
        std::optional<int> step;

        bool operator==(const Outcome&) const = default;
    };

    Outcome feed(const Event& event);

private:
    void restart();

    double m_travelled = 0;
    bool m_fired = false;
    double m_last = -std::numeric_limits<double>::infinity();
};

}  // namespace skerrow
