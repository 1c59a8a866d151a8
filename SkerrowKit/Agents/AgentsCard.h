#pragma once

#include "SkerrowKit/Agents/AgentSession.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skerrow {

/// The status line of a session on the agents card.
namespace AgentStyle {

/// "Aprovar ›" or "Responder ›" while waiting; the step (else the state's title) while working; the summary,
/// else "Aberta" for a discovered session and "Pronto" for the others, when idle.
std::string status(const AgentSession& session, const std::optional<std::string>& summary);

}  // namespace AgentStyle

/// What the Home grid's agents card shows for the sessions of this machine and the card's size.
namespace AgentsCard {

/// Narrower cards show one session.
inline constexpr double compactWidth = 160;
/// From this height on a wide card shows each session's activity lines.
inline constexpr double activityHeight = 120;

struct Plan {
    /// The local sessions by attention, at most one on a narrow card and two on a wide one.
    std::vector<AgentSession> shown;
    bool compact = false;
    bool activity = false;
    /// "+1 sessão", "+4 sessões"; empty when nothing is left out.
    std::string overflow;
    /// Without sessions: the hint under "Nenhuma sessão" where there is room for it, and the symbol's size.
    std::string emptyHint;
    double emptySymbolSize = 26;

    bool operator==(const Plan&) const = default;
};

/// All that a plan reads of the sessions: the local ones the card can show at most, by attention, and how many
/// local sessions there are. Found in one pass and with no copy of the others, since it is taken at every event.
struct Leaders {
    std::vector<AgentSession> first;
    std::size_t count = 0;

    bool operator==(const Leaders&) const = default;
};

Leaders leaders(const std::vector<AgentSession>& sessions);
Plan plan(const Leaders& leaders, double width, double height);
Plan plan(const std::vector<AgentSession>& sessions, double width, double height);
/// "+1 sessão" for one left out, else "+N sessões".
std::string overflow(std::size_t hidden);
/// The state dot's palette colour: "warning", "success" or "blue".
std::string_view stateTone(AgentState state);
/// The recent tools, oldest first, joined with " · ".
std::string tools(const AgentSession& session);
/// "+12" and "−0" (a minus sign) once either count is not zero; empty otherwise.
std::optional<std::pair<std::string, std::string>> counts(const AgentSession& session);

}  // namespace AgentsCard
}  // namespace skerrow
