#pragma once

#include "SkerrowKit/Support/Date.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

struct AgentHookEvent;

/// A helper agent that a session started through its "Task" or "Agent" tool.
struct Subagent {
    enum class State { running, done, failed, stale };

    /// At most this many finished subagents stay in a list.
    static constexpr std::size_t storedLimit = 20;
    /// At most this many subagents of a list stay running.
    static constexpr std::size_t runningLimit = 50;
    /// Seconds of silence after which a session's running subagents count as stale.
    static constexpr TimeInterval staleAfter = 1800;
    static constexpr std::size_t visibleLimit = 3;

    /// The tool use that started it; unique within a list.
    std::string id;
    std::string type;
    std::string summary;
    State state = State::running;
    Date startedAt;
    std::optional<Date> endedAt;
    /// Its tool call returns at once, so only its stop event ends it.
    bool background = false;
    /// The agent's own id of it, once its call returned in the background; its stop names it.
    std::optional<std::string> agentID;

    /// Seconds until it ended, or until now while it runs; never below 0.
    TimeInterval duration(Date now) const;
    /// "59 s", "1:01" or "1:01:01".
    static std::string durationLabel(TimeInterval seconds);
    static bool isSubagentTool(const std::optional<std::string>& toolName);

    struct Visible {
        std::vector<Subagent> shown;
        std::size_t hidden = 0;
        bool operator==(const Visible&) const = default;
    };
    /// Running ones first, newest first within each group, at most `visibleLimit` of them.
    static Visible visible(const std::vector<Subagent>& list);

    /// Follows one hook event: a subagent tool starting, its call returning, a subagent stopping.
    static void track(std::vector<Subagent>& list, const AgentHookEvent& event, Date now);

    bool operator==(const Subagent&) const = default;

private:
    static void trim(std::vector<Subagent>& list);
};

}  // namespace skerrow
