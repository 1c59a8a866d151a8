/*
 * Builds one glance per provider from differently shaped sources and chooses between them.
 * claude() prefers the plan's windows to the status line, codex() recognises windows by title and
 * then by id, and both reduce them to a session and a week value. pick() runs the providers the
 * setting allows and, when both give a glance, compares them through metric(), which uses
 * UsageGlanceLook to see the windows as they are drawn.
 */
#include "SkerrowKit/Features/Usage/UsageGlance.h"

#include "SkerrowKit/Features/Usage/UsageGlanceLook.h"

#include <algorithm>

namespace skerrow {
namespace {

// The result points into the caller's vector, so it is valid only while that vector lives
// unchanged. The first match wins when several windows fit.
const PlanUsage::Window* first(const std::vector<PlanUsage::Window>& windows, auto matches)
{
    const auto found = std::find_if(windows.begin(), windows.end(), matches);
    return found == windows.end() ? nullptr : &*found;
}

UsageGlance glanceOf(const PlanUsage::Window* session, const PlanUsage::Window* week, UsageGlance::Source source)
{
    UsageGlance glance;
    glance.source = source;
    if (session) {
        glance.fiveHour = session->usedPercentage;
        glance.fiveHourResetsAt = session->resetsAt;
    }
    if (week) {
        glance.week = week->usedPercentage;
        glance.weekResetsAt = week->resetsAt;
    }
    return glance;
}

}  // namespace

std::optional<UsageGlance> UsageGlance::claude(const std::optional<PlanUsage>& plan,
                                               const std::optional<RateLimits>& statusLine)
{
    if (plan) {
        const auto* session = first(plan->windows, [](const auto& w) { return w.id == "five_hour"; });
        const auto* week = first(plan->windows, [](const auto& w) { return w.id == "seven_day"; });
        // One plan window is enough to settle the source: a missing other half stays empty and is
        // not filled from the status line.
        if (session || week) return glanceOf(session, week, Source::claude);
    }
    if (!statusLine || (!statusLine->fiveHour && !statusLine->sevenDay)) return std::nullopt;
    UsageGlance glance;
    if (statusLine->fiveHour) {
        glance.fiveHour = statusLine->fiveHour->usedPercentage;
        glance.fiveHourResetsAt = statusLine->fiveHour->resetsAt;
    }
    if (statusLine->sevenDay) {
        glance.week = statusLine->sevenDay->usedPercentage;
        glance.weekResetsAt = statusLine->sevenDay->resetsAt;
    }
    return glance;
}

std::optional<UsageGlance> UsageGlance::codex(const std::vector<PlanUsage::Window>& windows)
{
    const auto* session = first(windows, [](const auto& w) { return w.title.ends_with(" 5 h"); });
    const auto* week = first(windows, [](const auto& w) { return w.title.ends_with(" semanal"); });
    // One matching title is enough to skip the ids, so title and id matches never mix in a glance.
    if (!session && !week) {
        session = first(windows, [](const auto& w) { return w.id.ends_with("primary"); });
        week = first(windows, [](const auto& w) { return w.id.ends_with("secondary"); });
    }
    if (!session && !week) return std::nullopt;
    return glanceOf(session, week, Source::codex);
}

std::optional<UsageGlance> UsageGlance::pick(const std::optional<PlanUsage>& plan,
                                             const std::optional<RateLimits>& statusLine,
                                             const std::vector<PlanUsage::Window>& codexWindows,
                                             UsageGlanceSource source, UsageGlanceWindows windows)
{
    const auto fromClaude = source == UsageGlanceSource::codex ? std::nullopt : claude(plan, statusLine);
    const auto fromCodex = source == UsageGlanceSource::claude ? std::nullopt : codex(codexWindows);
    // With at most one glance there is nothing to compare; when both are empty this returns the
    // empty fromCodex.
    if (!fromClaude || !fromCodex) return fromClaude ? fromClaude : fromCodex;
    // A value that is not a number compares false, which keeps Claude.
    return fromClaude->metric(windows) < fromCodex->metric(windows) ? fromCodex : fromClaude;
}

double UsageGlance::worst() const
{
    const double session = fiveHour.value_or(0);
    const double weekly = week.value_or(0);
    // A session value that is not a number is returned as it is, since the comparison is then
    // false.
    return weekly > session ? weekly : session;
}

double UsageGlance::metric(UsageGlanceWindows windows) const
{
    if (windows == UsageGlanceWindows::ambas || windows == UsageGlanceWindows::auto_) return worst();
    // A glance without the chosen window is measured by the one drawn in its place: with only a
    // week of 60, the five-hour choice also gives 60.
    const auto top = UsageGlanceLook::highest(UsageGlanceLook::visible(UsageGlanceLook::entries(*this), windows));
    return top ? top->used : 0;
}

}  // namespace skerrow
