#pragma once

#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Support/Date.h"

#include <array>
#include <optional>
#include <string>

namespace skerrow {

/// One of the Usage tab's two rings of a glance: the session's or the week's figure, arc, badge and renewal.
struct UsageRing {
    std::string title;
    /// "85", or "—" without a finite value.
    std::string figure;
    /// The arc and the "%" show; 0...1 of the circle.
    std::optional<double> fill;
    /// Over the limit: the arc turns red and the badge shows.
    bool over = false;
    /// "renova em 2 h 5 min"; nothing without a renewal time.
    std::optional<std::string> renewal;
    /// The spoken label: "Sessão, 85%, renova em 2 h 5 min".
    std::string label;

    bool operator==(const UsageRing&) const = default;

    static UsageRing make(const std::string& title, std::optional<double> used, std::optional<Date> resetsAt, Date now);
    /// "Sessão" with the five-hour window, then "Semana".
    static std::array<UsageRing, 2> rings(const UsageGlance& glance, Date now);
};

}  // namespace skerrow
