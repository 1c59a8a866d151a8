/*
 * Turns one session's state into the texts and palette colour names that cards, rows and wheel
 * cards show. The functions keep no state, so a result depends on the arguments and the
 * localisation. A request picked by requestFor feeds cardSubtitle or rowSubtitle, and the subtitle
 * they give can then go into wheelTexts or one of the accessibility labels. Those labels share one
 * joining helper, which drops what is absent.
 */
#include "SkerrowKit/Agents/SessionDisplay.h"

#include "SkerrowKit/Agents/AgentCardRole.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow::SessionDisplay {

namespace {

// Absent and empty parts are skipped alike, so no separator is ever doubled or left dangling:
// {"app", nothing, "", "Idle"} gives "app, Idle".
std::string joined(const std::vector<std::optional<std::string>>& parts)
{
    std::string text;
    for (const auto& part : parts) {
        if (!part || part->empty()) continue;
        if (!text.empty()) text += ", ";
        text += *part;
    }
    return text;
}

}  // namespace

std::optional<PendingPermission> requestFor(const std::string& sessionID, const std::vector<PendingPermission>& pending)
{
    const auto found = std::find_if(pending.begin(), pending.end(),
                                    [&](const PendingPermission& request) { return request.sessionID == sessionID; });
    if (found == pending.end()) return std::nullopt;
    return *found;
}

std::string requestLine(const PendingPermission& request)
{
    // The tool stands in twice: here for an empty detail, and below when the split yields no
    // lines, which also keeps front() off an empty vector.
    const auto lines = TextUnits::nonEmptyLines(request.detail.empty() ? request.tool : request.detail);
    return L("Pede aprovação") + ": " + (lines.empty() ? request.tool : lines.front());
}

std::string cardSubtitle(const AgentSession& session, const std::optional<PendingPermission>& request)
{
    if (request) return requestLine(*request);
    if (!session.step.empty()) return session.step;
    return session.stateTitle();
}

std::string rowSubtitle(const AgentSession& session, const std::optional<PendingPermission>& request,
                        const std::optional<std::string>& summary)
{
    // A pending request outranks the summary even when the session is idle, and a summary handed
    // in for a working or waiting session is ignored.
    if (!request && session.state == AgentState::idle && summary) return *summary;
    return cardSubtitle(session, request);
}

std::string stateColor(AgentState state, std::optional<SeasonLook> season)
{
    // An empty optional compares unequal to both looks, so no season, like a season not named
    // here, ends at the last colour of its chain.
    switch (state) {
    // The christmas look keeps each colour's meaning of the island: gold waits for you, as the island's approval
    // does, frost rests, as blue does; red is only for what failed.
    case AgentState::waiting:
        return season == SeasonLook::vice ? "vicePink" : season == SeasonLook::christmas ? "xmasGold" : "timer";
    case AgentState::working:
        return season == SeasonLook::vice ? "viceCyan" : season == SeasonLook::christmas ? "xmasGreen" : "success";
    case AgentState::idle:
        return season == SeasonLook::vice ? "violet" : season == SeasonLook::christmas ? "xmasFrost" : "blue";
    }
    return "blue";
}

WheelColors wheelColors(AgentState state)
{
    switch (state) {
    case AgentState::waiting: return {"viceNeedsDeep", "viceNeedsBright"};
    case AgentState::working: return {"viceWorkingDeep", "viceCyan"};
    case AgentState::idle: return {"viceIdleDeep", "viceIdleBright"};
    }
    return {"viceIdleDeep", "viceIdleBright"};
}

WheelTexts wheelTexts(std::string_view project, std::string_view subtitle, std::string_view age)
{
    // The separator is written even when the subtitle or the age is empty. "app", "Editing" and "2
    // min" give "APP" and "Editing · 2 min".
    return {TextUnits::uppercased(project), std::string(subtitle) + " · " + std::string(age)};
}

Tile tile(AgentState state)
{
    // The colours equal those stateColor gives without a season, so a change to one of the two has
    // to be made in the other as well.
    switch (state) {
    case AgentState::waiting: return {"hand.raised.fill", "timer"};
    case AgentState::working: return {"sparkles", "success"};
    case AgentState::idle: return {"moon.zzz.fill", "blue"};
    }
    return {"moon.zzz.fill", "blue"};
}

std::string badgeColor(ActivityTone tone)
{
    switch (tone) {
    case ActivityTone::success: return "success";
    case ActivityTone::warning: return "warning";
    case ActivityTone::danger: return "danger";
    // Tones without a case of their own land here, so a newly added one is shown in the quiet
    // colour without a compile error.
    default: return "text3";
    }
}

std::optional<std::string> agentLabel(const AgentSession& session)
{
    std::string name = session.agentName();
    // The comparison is exact, so a name that differs in case or spacing is shown.
    if (name == "Claude Code") return std::nullopt;
    return name;
}

std::optional<std::string> gitLine(const AgentSession& session)
{
    if (!session.gitPlace) return std::nullopt;
    return session.gitPlace->label();
}

std::string cardAccessibilityLabel(const AgentSession& session, const std::string& subtitle)
{
    // The explicit std::optional gives both branches of the conditional a common type. The order
    // of the list is the order in the label.
    return joined({session.project(), session.isUnguarded() ? std::optional(L("Sem freio")) : std::nullopt,
                   gitLine(session), SessionOrigins::detail(session.origin()), AgentCardRoles::label(session),
                   subtitle});
}

std::string rowAccessibilityLabel(const AgentSession& session, const std::string& subtitle,
                                  const std::optional<GitHubStatus::Badge>& badge)
{
    // Without a badge both of its parts are absent and the label ends with the subtitle.
    return joined({session.project(), SessionOrigins::detail(session.origin()), subtitle,
                   badge ? std::optional(badge->detail) : std::nullopt,
                   badge ? std::optional(badge->text) : std::nullopt});
}

}  // namespace skerrow::SessionDisplay
