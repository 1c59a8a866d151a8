#pragma once

#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Agents/GitHubStatus.h"
#include "SkerrowKit/Agents/PendingPermission.h"
#include "SkerrowKit/Design/SeasonLook.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// What the cards and rows of the Sessions tab say about one session and in which colours. Colours are the names
/// of the theme palette's members.
namespace SessionDisplay {

/// The first waiting request of the session, in queue order.
std::optional<PendingPermission> requestFor(const std::string& sessionID,
                                            const std::vector<PendingPermission>& pending);

/// "Pede aprovação: " and the first non-empty line of the request's detail, or its tool.
std::string requestLine(const PendingPermission& request);
/// The request line; else the step; else the state's title.
std::string cardSubtitle(const AgentSession& session, const std::optional<PendingPermission>& request);
/// As the card's, but an idle session with a summary shows the summary, even an empty one.
std::string rowSubtitle(const AgentSession& session, const std::optional<PendingPermission>& request,
                        const std::optional<std::string>& summary);

/// The state's colour in the season look, or in none.
std::string stateColor(AgentState state, std::optional<SeasonLook> season);

/// The wheel card's gradient end and its accent.
struct WheelColors {
    std::string deep;
    std::string bright;
    bool operator==(const WheelColors&) const = default;
};
WheelColors wheelColors(AgentState state);

/// The wheel card's texts: the project in capitals, by no locale's rules, and the subtitle and the age on one line.
struct WheelTexts {
    std::string project;
    std::string detail;
    bool operator==(const WheelTexts&) const = default;
};
WheelTexts wheelTexts(std::string_view project, std::string_view subtitle, std::string_view age);

/// The row's state tile.
struct Tile {
    std::string symbol;
    std::string color;
    bool operator==(const Tile&) const = default;
};
Tile tile(AgentState state);

/// The colour of a pull request badge's symbol: its tone's, but the quiet text colour for a neutral one.
std::string badgeColor(ActivityTone tone);

/// The agent's name beside the project; nothing for Claude Code.
std::optional<std::string> agentLabel(const AgentSession& session);
/// "⎇ main · worktree fix" when the session has a place with a label.
std::optional<std::string> gitLine(const AgentSession& session);

/// Project, "Sem freio" when unguarded, git line, origin detail, role label, subtitle; present ones, ", " between.
std::string cardAccessibilityLabel(const AgentSession& session, const std::string& subtitle);
/// Project, origin detail, subtitle, the badge's detail and text.
std::string rowAccessibilityLabel(const AgentSession& session, const std::string& subtitle,
                                  const std::optional<GitHubStatus::Badge>& badge);

}  // namespace SessionDisplay
}  // namespace skerrow
