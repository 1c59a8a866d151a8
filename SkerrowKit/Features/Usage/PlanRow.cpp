/*
 * Turns one plan window into the finished values of a usage row. The heading and the limit warning
 * follow the rounded percentage, while the bar and its colour follow the unrounded one.
 */
#include "SkerrowKit/Features/Usage/PlanRow.h"

#include "SkerrowKit/Features/Usage/RateLimits.h"
#include "SkerrowKit/Features/Usage/UsageGlanceLook.h"
#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cmath>

namespace skerrow {

PlanRow PlanRow::make(const PlanUsage::Window& window, Date now)
{
    // A value that is not a number reads as 0 and fills nothing.
    const double used = std::isfinite(window.usedPercentage) ? window.usedPercentage : 0;
    const long shown = UsageGlanceLook::rounded(used);
    PlanRow row;
    row.id = window.id;
    row.heading = L("%@ %lld%% usado", window.title, static_cast<long long>(shown));
    row.used = used;
    row.limitReached = shown >= 100;
    if (window.resetsAt) row.renewal = resetLabel(*window.resetsAt, now, ResetWording::renews);
    // Only the bar is bounded: a share of 120 fills it to 1, while used and the heading keep the
    // excess.
    row.fraction = std::clamp(used, 0.0, 100.0) / 100;
    row.fill = fillFor(used);
    return row;
}

PlanRow::Fill PlanRow::fillFor(double used)
{
    const double share = used / 100;
    // Tested from the top down, each bound belonging to the higher step: 70 is a warning, 90 is
    // danger, and 99.6 is still danger.
    if (share >= 1.0) return Fill::text2;
    if (share >= 0.9) return Fill::danger;
    if (share >= 0.7) return Fill::warning;
    return Fill::accent;
}

}  // namespace skerrow
