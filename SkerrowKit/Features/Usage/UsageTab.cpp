/*
 * Decides what the Usage tab shows from a snapshot of its sources, and puts ages and the plan
 * status into words. It keeps no state. The area and the footer both ask `emptyShown`, so they
 * agree on when the empty state is on screen.
 */
#include "SkerrowKit/Features/Usage/UsageTab.h"

#include "SkerrowKit/Features/Usage/RateLimits.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <cmath>

namespace skerrow::UsageTab {
namespace {

using Kind = PlanUsageStatus::Kind;

// A loading status counts only while the plan is active; otherwise a leftover one would hold the
// tab on its progress view.
bool loading(const Sources& sources) { return sources.planActive && sources.status.kind == Kind::loading; }

}  // namespace

bool planActive(std::optional<bool> photoOverride, bool preference, bool suspended)
{
    // The override decides both ways, and even beats a suspended service.
    if (photoOverride) return *photoOverride;
    return preference && !suspended;
}

bool localIsBlank(const std::optional<UsageSummary>& summary, bool scanning, bool scanned)
{
    // Before the first finished scan a missing summary means "not known yet", so it must not count
    // as blank.
    return UsageLocalStates::isBlank(summary, scanning || !scanned);
}

bool emptyShown(const Sources& sources) { return !sources.hasClaudeGlance && !loading(sources) && sources.localBlank; }

Area area(const Sources& sources)
{
    // The order is the priority: a glance already there stays on screen while a new plan answer
    // loads.
    if (sources.hasClaudeGlance) return Area::rings;
    if (loading(sources)) return Area::loading;
    if (emptyShown(sources)) return Area::empty;
    return Area::local;
}

EmptyAction emptyAction(const Sources& sources)
{
    // Asked first because the status says nothing useful about an inactive plan.
    if (!sources.planActive) return EmptyAction::showPlan;
    return sources.status.kind == Kind::noCredentials ? EmptyAction::openTerminal : EmptyAction::none;
}

Footer footer(const Sources& sources)
{
    // An expired login is reported whatever the area shows, even over the empty state.
    if (sources.planActive && sources.status.kind == Kind::expired) return Footer::expired;
    if (!sources.planActive) return emptyShown(sources) ? Footer::none : Footer::local;
    return Footer::plan;
}

std::vector<PlanUsage::Window> extraWindows(bool planActive, const std::optional<PlanUsage>& usage)
{
    std::vector<PlanUsage::Window> out;
    if (!planActive || !usage) return out;
    for (const auto& window : usage->windows) {
        if (window.id != "five_hour" && window.id != "seven_day") out.push_back(window);
    }
    return out;
}

std::string age(Date since, Date now, const std::string& longAge)
{
    // Whole minutes, cut and not rounded: 59 s gives 0 and reads "agora", 119 s gives 1.
    const double minutes = std::trunc((now - since) / 60);
    // Written as a negation so that a `since` later than `now`, or a NaN, also reads "agora".
    if (!(minutes > 0)) return L("agora");
    if (minutes < 60) return L("há %ld min", static_cast<long>(minutes));
    return L("há %@", longAge);
}

std::string statusText(const PlanUsageStatus& status, const std::string& fetchedAge, const std::string& intervalTitle,
                       Date now)
{
    switch (status.kind) {
    case Kind::rateLimited:
        // Without a known end of the limit, `now` stands in so that the label still has a time to
        // work with.
        return L("Muitas consultas; tento de novo %@", resetLabel(status.until.value_or(now), now, ResetWording::bare));
    case Kind::failed: return status.message;
    case Kind::off: return {};
    case Kind::loading: return L("Buscando…");
    case Kind::ok: return L("Atualizado %@ · %@", fetchedAge, TextUnits::lowercased(intervalTitle));
    case Kind::noCredentials: return L("Faça login no Claude Code (terminal) para ver a %");
    case Kind::expired: return L("Login do Claude Code vencido: rode o claude no terminal para renovar");
    case Kind::missingScope: return L("Este login do Claude Code não dá acesso ao uso");
    }
    // Reached only by a value outside the named kinds; the switch has no default, which lets the
    // compiler warn about a kind left out.
    return {};
}

bool statusIsQuiet(const PlanUsageStatus& status)
{
    return status.kind == Kind::off || status.kind == Kind::loading || status.kind == Kind::ok;
}

}  // namespace skerrow::UsageTab
