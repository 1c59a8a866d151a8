/*
 * Builds the display values of the session and week rings from a glance, with each ring's figure,
 * arc, limit flag and spoken label derived from the same percentage.
 */
#include "SkerrowKit/Features/Usage/UsageRing.h"

#include "SkerrowKit/Features/Usage/RateLimits.h"
#include "SkerrowKit/Features/Usage/UsageRingLabel.h"
#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cmath>

namespace skerrow {

UsageRing UsageRing::make(const std::string& title, std::optional<double> used, std::optional<Date> resetsAt, Date now)
{
    UsageRing ring;
    ring.title = title;
    const auto shown = UsageRingLabel::shownPercent(used);
    ring.figure = shown ? std::to_string(*shown) : "—";
    // 130 fills the circle at 1 and 42.5 gives 0.425. NaN is kept out first because clamping would
    // not catch it.
    if (used && std::isfinite(*used)) ring.fill = std::clamp(*used, 0.0, 100.0) / 100;
    ring.over = UsageRingLabel::isOver(used);
    if (resetsAt) ring.renewal = resetLabel(*resetsAt, now, ResetWording::renews);
    // Uses the renewal text, so that must be set before this.
    ring.label = UsageRingLabel::text(title, used, ring.renewal, L("sem dados"));
    return ring;
}

std::array<UsageRing, 2> UsageRing::rings(const UsageGlance& glance, Date now)
{
    return {make(L("Sessão"), glance.fiveHour, glance.fiveHourResetsAt, now),
            make(L("Semana"), glance.week, glance.weekResetsAt, now)};
}

}  // namespace skerrow
