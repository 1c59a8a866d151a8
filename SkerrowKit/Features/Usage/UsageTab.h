#pragma once

#include "SkerrowKit/Features/Usage/PlanUsage.h"
#include "SkerrowKit/Features/Usage/PlanUsageStatus.h"
#include "SkerrowKit/Features/Usage/UsageSummary.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// What the open island's Usage tab shows, worked out from its sources at each drawing: the main area, the
/// empty state's action, the footer and the plan service's state in words.
namespace UsageTab {

/// The plan figures count: the screenshot mode's override when it is set, else the preference while the
/// service is not suspended.
bool planActive(std::optional<bool> photoOverride, bool preference, bool suspended);

/// The local estimate has nothing to show; a scan running or none finished yet counts as scanning.
bool localIsBlank(const std::optional<UsageSummary>& summary, bool scanning, bool scanned);

struct Sources {
    bool planActive = false;
    PlanUsageStatus status;
    bool hasClaudeGlance = false;
    bool localBlank = false;
};

enum class Area { rings, loading, empty, local };
enum class EmptyAction { none, openTerminal, showPlan };
enum class Footer { none, expired, local, plan };

/// No Claude glance, no plan answer on its way and nothing local.
bool emptyShown(const Sources& sources);
/// The rings of a Claude glance, else the progress of a plan answer on its way, else the empty state, else the
/// local cards.
Area area(const Sources& sources);
/// "Abrir terminal" while the plan lacks a login, "Ver a % do plano" while plan usage is off, else none.
EmptyAction emptyAction(const Sources& sources);
/// The expired login's warning row, nothing beside the empty state of an inactive plan, the local estimate's
/// row, or the plan's status row.
Footer footer(const Sources& sources);

/// The plan's windows besides the rings' "five_hour" and "seven_day", in their order; none while plan usage is
/// not active.
std::vector<PlanUsage::Window> extraWindows(bool planActive, const std::optional<PlanUsage>& usage);

/// "agora", "há 5 min", or "há " and `longAge` (the clipboard's age label of the same times) from an hour on.
std::string age(Date since, Date now, const std::string& longAge);
/// The status in words; `fetchedAge` is the age of the last answer (empty without one) and `intervalTitle` the
/// title of the refresh interval.
std::string statusText(const PlanUsageStatus& status, const std::string& fetchedAge, const std::string& intervalTitle,
                       Date now);
/// The status reads in the quietest colour while off, loading or fine.
bool statusIsQuiet(const PlanUsageStatus& status);

}  // namespace UsageTab
}  // namespace skerrow
