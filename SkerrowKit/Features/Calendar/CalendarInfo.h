#pragma once

#include <string>

namespace skerrow {

/// One calendar (or reminder list) as the settings show it.
struct CalendarInfo {
    std::string id;
    std::string title;
    /// The account that holds it; empty when it has none.
    std::string sourceTitle;

    bool operator==(const CalendarInfo&) const = default;
};

}  // namespace skerrow
