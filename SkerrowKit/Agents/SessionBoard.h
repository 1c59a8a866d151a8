#pragma once

#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Agents/ClaudeHookEvent.h"
#include "SkerrowKit/Support/Date.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The live state of every hook session, folded from its events. A plain value: the caller passes the time in.
struct SessionBoard {
    /// Seconds of silence after which a session is pruned and its running subagents count as stale.
    static constexpr TimeInterval staleAfter = 1800;
    /// The step of a finished turn, "Pronto".
    static const std::string& readyStep();

    /// Keyed by the session's id.
    std::map<std::string, AgentSession> sessions;

    /// Accepts every event; `sessionEnd` removes its session.
    void apply(const ClaudeHookEvent& event, Date now);
    void remove(std::string_view id);
    /// Keeps the sessions heard from less than `staleAfter` ago.
    void prune(Date now);

    /// Waiting, then working, then idle; the latest update first within each.
    std::vector<AgentSession> ordered() const;
    bool needsAttention() const;
    bool isWorking() const;

    /// The sentence for a tool about to run.
    static std::string describe(const std::optional<std::string>& tool, const std::map<std::string, std::string>& input);
    /// The first line of a text, trimmed and shortened to 60 characters; nothing when that line is blank.
    static std::optional<std::string> oneLine(std::string_view text);
    static std::optional<WaitReason> waitReason(const ClaudeHookEvent& event, std::optional<WaitReason> previous);

    bool operator==(const SessionBoard&) const = default;
};

}  // namespace skerrow
