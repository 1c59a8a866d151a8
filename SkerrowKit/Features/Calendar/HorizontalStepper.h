#pragma once

#include <limits>
#include <optional>

namespace skerrow {

/// Turns sideways scrolling into single steps of one day: one step per touchpad gesture however far it travels,
/// and wheel notches spaced at least 0.12 s apart. A negative horizontal delta steps forward (+1).
class HorizontalStepper {
public:
    static constexpr double decide = 6;
    static constexpr double threshold = 14;
    static constexpr double idleGap = 0.35;
    static constexpr double wheelInterval = 0.12;

    /// A touchpad gesture begins.
    void begin();
    /// One scroll event; `precise` for touchpad deltas, `now` the event's time in seconds.
    std::optional<int> feed(double dx, double dy, bool precise, double now);
    /// The current touchpad gesture was judged horizontal, so the caller swallows its events.
    bool claims() const { return m_claims; }

private:
    std::optional<int> stepOrNothing(double now);

    double m_dx = 0;
    double m_dy = 0;
    bool m_axisDecided = false;
    bool m_fired = false;
    double m_last = -std::numeric_limits<double>::infinity();
    double m_lastWheelStep = -std::numeric_limits<double>::infinity();
    bool m_claims = false;
};

}  // namespace skerrow
