#pragma once

#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>

namespace skerrow {

/// The tab strip's picking rules: which slot the pointer is over, and ignoring a pick repeated in a burst.
struct TabPick {
    struct Pick {
        IslandTab tab;
        Date at;
        bool operator==(const Pick&) const = default;
    };

    static constexpr double dedupWindow = 0.3;

    std::optional<Pick> last;

    /// The slot under `x`, clamped to 0 … count − 1; 0 when there are no slots.
    static int slot(double x, double inset, double slot, int count);

    /// Whether picking `tab` should switch to it. A repeat of the last pick within the window is ignored
    /// without being recorded; any other pick is recorded, and switches only when it differs from `current`.
    bool shouldSelect(IslandTab tab, IslandTab current, Date now);

    bool operator==(const TabPick&) const = default;
};

}  // namespace skerrow
