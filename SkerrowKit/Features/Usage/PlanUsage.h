#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The agents' plan usage: windows with their used share and renewal time.
struct PlanUsage {
    struct Window {
        std::string id;
        double usedPercent = 0;
        std::optional<Date> resetsAt;

        bool operator==(const Window&) const = default;
    };

    std::vector<Window> windows;

    bool operator==(const PlanUsage&) const = default;
};

}  // namespace skerrow
