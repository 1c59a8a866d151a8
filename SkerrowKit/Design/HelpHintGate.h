#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>

namespace skerrow {

/// How long the pointer must rest on a control before its help bubble shows: the full delay for a first bubble,
/// none while another bubble is up or within the grace window after one hid.
class HelpHintGate {
public:
    HelpHintGate(double delay, double grace) : delay(delay), grace(grace) {}

    /// Seconds to wait before showing a bubble.
    double delayBeforeShowing(Date now) const;
    void didShow();
    /// Starts the grace window; only when a bubble was visible.
    void didHide(Date now);

    bool operator==(const HelpHintGate&) const = default;

    double delay;
    double grace;

private:
    bool m_visible = false;
    std::optional<Date> m_hiddenAt;
};

}  // namespace skerrow
