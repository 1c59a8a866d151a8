#pragma once

#include "SkerrowKit/Features/Usage/PlanUsage.h"
#include "SkerrowKit/Features/Usage/RateLimits.h"
#include "SkerrowKit/Features/Usage/UsageGlanceSettings.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string_view>
#include <vector>

namespace skerrow {

/// The usage glance of the closed island: the used shares of the five-hour and the weekly window of one provider.
struct UsageGlance {
    enum class Source { claude, codex };

    /// Bool preference; absent means on.
    static constexpr std::string_view enabledKey = "usageGlance";

    /// Not clamped: as the source gave them.
    std::optional<double> fiveHour;
    std::optional<double> week;
    Source source = Source::claude;
    std::optional<Date> fiveHourResetsAt;
    std::optional<Date> weekResetsAt;

    bool operator==(const UsageGlance&) const = default;

    /// On unless the stored value is the Bool false.
    static bool isEnabled(std::optional<bool> stored) { return stored.value_or(true); }

    /// The plan's "five_hour" and "seven_day" windows when it has either (the status line is then not read),
    /// else the status line's windows; nothing when neither gives one.
    static std::optional<UsageGlance> claude(const std::optional<PlanUsage>& plan,
                                             const std::optional<RateLimits>& statusLine);
    /// The windows titled "… 5 h" and "… semanal"; only when neither title is found, those whose ids end in
    /// "primary" and "secondary".
    static std::optional<UsageGlance> codex(const std::vector<PlanUsage::Window>& windows);
    /// The glance of the chosen source; under auto the Codex glance only when it is strictly closer to its limit
    /// on the windows drawn.
    static std::optional<UsageGlance> pick(const std::optional<PlanUsage>& plan,
                                           const std::optional<RateLimits>& statusLine,
                                           const std::vector<PlanUsage::Window>& codexWindows, UsageGlanceSource source,
                                           UsageGlanceWindows windows);

    /// The larger of the two values, an absent one counting as 0.
    double worst() const;
    /// The figure two glances are compared by: the worst value for both windows or auto, else the largest
    /// value drawn for that window.
    double metric(UsageGlanceWindows windows) const;
};

}  // namespace skerrow
