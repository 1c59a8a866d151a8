#pragma once

#include "SkerrowKit/Features/Usage/PlanUsage.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>

namespace skerrow {

/// One row of the Usage tab's further plan windows (a model's weekly window and the like): its heading, the
/// limit warning, the renewal and its thin bar.
struct PlanRow {
    /// The bar's colour: plain from the limit on, then danger, warning and the accent as the window fills.
    enum class Fill { text2, danger, warning, accent };

    std::string id;
    /// "Opus semanal 42% usado".
    std::string heading;
    /// The unrounded percentage, for the stars beside the heading.
    double used = 0;
    /// "Limite atingido" shows: the rounded percentage is 100 or more.
    bool limitReached = false;
    /// "renova em 2 d 4 h"; nothing without a renewal time.
    std::optional<std::string> renewal;
    /// How much of the bar is filled, 0...1.
    double fraction = 0;
    Fill fill = Fill::accent;

    bool operator==(const PlanRow&) const = default;

    static PlanRow make(const PlanUsage::Window& window, Date now);
    static Fill fillFor(double used);
};

}  // namespace skerrow
