/*
 * Turns the stream of agent hook events into short island alerts. AgentAlertTracker keeps one Turn
 * per session; apply() first updates that turn and picks a candidate alert, then filters it by the
 * user's switches and the frontmost application. An alert that passes is given a title and can be
 * turned into an ActivityItem by activity(). Events must arrive in order, because a stop is judged
 * by the prompt and tool results seen before it.
 */
#include "SkerrowKit/Agents/AgentAlert.h"

#include "SkerrowKit/Agents/SessionTitle.h"
#include "SkerrowKit/Features/Downloads/DurationNotice.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace skerrow {
namespace {

bool switchValue(const std::optional<nlohmann::json>& stored)
{
    return stored && stored->is_boolean() ? stored->get<bool>() : true;
}

TimeInterval minimumTurnValue(const std::optional<nlohmann::json>& stored)
{
    if (stored && stored->is_number()) {
        const double value = stored->get<double>();
        const auto& options = AgentAlertSettings::minimumTurnOptions;
        // Compares exactly, so a stored 15 is not rounded to a neighbouring option but falls back
        // to 10.
        if (std::find(options.begin(), options.end(), value) != options.end()) return value;
    }
    return 10;
}

}  // namespace

std::string AgentAlert::text() const
{
    switch (kind) {
    case Kind::finished: return L("terminou");
    case Kind::failed: return L("parou com erro");
    case Kind::needsYou: return L("quer resposta");
    }
    return {};
}

std::string AgentAlert::symbol() const
{
    switch (kind) {
    case Kind::finished: return "checkmark";
    case Kind::failed: return "xmark";
    case Kind::needsYou: return "bubble.left.fill";
    }
    return {};
}

ActivityTone AgentAlert::tone() const
{
    switch (kind) {
    case Kind::finished: return ActivityTone::success;
    case Kind::failed: return ActivityTone::danger;
    case Kind::needsYou: return ActivityTone::warning;
    }
    return ActivityTone::neutral;
}

ActivityItem AgentAlert::activity(Date now) const
{
    std::string detail = text();
    if (kind == Kind::finished && turnDuration) {
        // If the duration has no text form, the plain finished text set above stays.
        if (const auto took = DurationNotice::format(*turnDuration)) detail = L("Feito em %@", *took);
    }
    return ActivityItem("alert-" + sessionID, ActivityKind::agentAlert, project, detail, symbol(), tone(),
                        now + duration);
}

AgentAlertSettings::AgentAlertSettings(const std::optional<nlohmann::json>& finished,
                                       const std::optional<nlohmann::json>& failed,
                                       const std::optional<nlohmann::json>& needsYou,
                                       const std::optional<nlohmann::json>& minimumTurn)
    : finished(switchValue(finished)),
      failed(switchValue(failed)),
      needsYou(switchValue(needsYou)),
      minimumTurn(minimumTurnValue(minimumTurn))
{
}

std::string AgentAlertSettings::minimumTurnTitle(TimeInterval seconds)
{
    // Must come before the clamping below, which turns NaN into 0: NaN is not equal to 0, so it
    // ends up as "0 s" and not as the title for no minimum.
    if (seconds == 0) return L("Sempre");
    // Far beyond any real option; keeps the conversion defined.
    const double bounded = std::clamp(std::isnan(seconds) ? 0.0 : seconds, -1e15, 1e15);
    // Both branches cut off the fraction: 59.9 gives "59 s" and 90 gives "1 min".
    if (bounded < 60) return std::to_string(static_cast<long long>(bounded)) + " s";
    return std::to_string(static_cast<long long>(bounded / 60)) + " min";
}

std::optional<AgentAlert> AgentAlertTracker::apply(const AgentHookEvent& event, Date now,
                                                   const AgentAlertSettings& settings,
                                                   const std::optional<std::string>& frontmostBundleID)
{
    using EventKind = AgentHookEvent::Kind;
    // Handled before the lookup below, which would create an entry for a session that is just
    // ending.
    if (event.kind == EventKind::sessionEnd) {
        m_turns.erase(event.sessionID);
        return std::nullopt;
    }
    // Creates an empty turn for a session not seen before, so tracking can begin in the middle of
    // a session. Such a turn has no start time until a prompt is submitted.
    Turn& turn = m_turns[event.sessionID];
    std::optional<AgentAlert::Kind> candidate;
    std::optional<TimeInterval> turnDuration;

    switch (event.kind) {
    case EventKind::userPromptSubmit:
        turn.startedAt = now;
        turn.lastToolFailed = false;
        turn.notified = false;
        if (event.prompt) {
            // When trimming leaves no title, the one from an earlier prompt is kept.
            if (auto title = SessionTitle::trim(*event.prompt)) turn.prompt = std::move(title);
        }
        break;
    case EventKind::postToolUse:
        turn.lastToolFailed = false;
        turn.notified = false;
        break;
    case EventKind::postToolUseFailure:
        // Remembered until a later tool succeeds, a prompt arrives or the turn ends, so only the
        // latest tool result decides whether a stop counts as failed.
        turn.lastToolFailed = true;
        turn.notified = false;
        break;
    case EventKind::sessionStart:
    case EventKind::preToolUse:
    case EventKind::subagentStop:
    // Any sign of activity ends the current wait, so the next notification may alert again.
    case EventKind::preCompact: turn.notified = false; break;
    case EventKind::permissionRequest:
        // The waiting request has an activity of its own.
        turn.notified = true;
        break;
    case EventKind::notification:
        // Only the first notification of a wait becomes a candidate. One that follows a stop or a
        // permission request is silent until another event clears the flag.
        if (!turn.notified) candidate = AgentAlert::Kind::needsYou;
        turn.notified = true;
        break;
    case EventKind::stop:
        // This branch ignores the minimum turn and sets no duration. A "codex-" session whose last
        // tool failed goes to the next branch, where it needs a known start to give an alert.
        if (event.sessionID.starts_with("codex-") && !turn.lastToolFailed) {
            // Codex reports no turn start; every normal stop is a finished turn.
            candidate = AgentAlert::Kind::finished;
        } else if (turn.startedAt) {
            const TimeInterval elapsed = now - *turn.startedAt;
            // Failure is tested before the length, so a failed turn alerts however short it was.
            // With a minimum of 10, a turn of 8 seconds without a failure gives nothing, and one
            // of exactly 10 gives a finished alert.
            if (turn.lastToolFailed) {
                candidate = AgentAlert::Kind::failed;
            } else if (settings.minimumTurn <= elapsed) {
                candidate = AgentAlert::Kind::finished;
                turnDuration = elapsed;
            }
        }
        // Closes the turn: outside "codex-" sessions, a second stop without a new prompt finds no
        // start and raises nothing.
        turn.startedAt.reset();
        turn.lastToolFailed = false;
        turn.notified = true;
        break;
    case EventKind::stopFailure:
        // The turn ended on the model service's error: that is the failure, however the tools went.
        candidate = AgentAlert::Kind::failed;
        turn.startedAt.reset();
        turn.lastToolFailed = false;
        turn.notified = true;
        break;
    case EventKind::sessionEnd: break;
    }

    // The turn has been updated by now, so an alert held back by the checks below still counts as
    // told and does not appear later in the same wait.
    if (!candidate) return std::nullopt;
    const bool switchedOn = (*candidate == AgentAlert::Kind::finished && settings.finished) ||
                            (*candidate == AgentAlert::Kind::failed && settings.failed) ||
                            (*candidate == AgentAlert::Kind::needsYou && settings.needsYou);
    if (!switchedOn) return std::nullopt;
    // The user is already looking at the session's terminal.
    if (frontmostBundleID && event.terminalAppID && *frontmostBundleID == *event.terminalAppID) {
        return std::nullopt;
    }

    AgentAlert alert;
    alert.kind = *candidate;
    alert.sessionID = event.sessionID;
    alert.project = SessionTitle::display(lastPathComponent(event.cwd), turn.prompt);
    if (alert.project.empty()) alert.project = L("Sessão");
    alert.terminalAppID = event.terminalAppID;
    alert.turnDuration = turnDuration;
    return alert;
}

void AgentAlertTracker::prune(const std::set<std::string>& keeping)
{
    // Entries go only through this, forget() or a session end, so without them the map would keep
    // growing with each new session.
    std::erase_if(m_turns, [&](const auto& entry) { return !keeping.contains(entry.first); });
}

}  // namespace skerrow
