#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string_view>

namespace skerrow {

/// The usage glance of the closed island: the used shares of the five-hour and the weekly window.
struct UsageGlance {
    /// Bool preference; absent means on.
    static constexpr std::string_view enabledKey = "usageGlance";

    std::optional<double> fiveHour;
    std::optional<double> week;
    std::optional<Date> fiveHourResetsAt;
    std::optional<Date> weekResetsAt;

    bool operator==(const UsageGlance&) const = default;
};

}  // namespace skerrow
