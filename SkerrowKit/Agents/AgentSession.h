#pragma once

#include "SkerrowKit/Agents/GitPlace.h"
#include "SkerrowKit/Agents/SessionOrigin.h"
#include "SkerrowKit/Agents/Subagent.h"
#include "SkerrowKit/Agents/TerminalJump.h"
#include "SkerrowKit/Support/Date.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The raw value orders the states: a smaller one needs the user more.
enum class AgentState : int { waiting = 0, working = 1, idle = 2 };

namespace AgentStates {

constexpr int rawValue(AgentState state) { return static_cast<int>(state); }
constexpr std::optional<AgentState> fromRawValue(int raw)
{
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<AgentState>(raw);
}
std::string title(AgentState state);
/// The state's name, as the views and the log read it.
constexpr std::string_view name(AgentState state)
{
    switch (state) {
    case AgentState::waiting: return "waiting";
    case AgentState::working: return "working";
    case AgentState::idle: return "idle";
    }
    return "";
}

}  // namespace AgentStates

/// Why a waiting session waits.
enum class WaitReason { approval, answer };

/// One coding-agent session, whichever way it was found.
struct AgentSession {
    static constexpr std::size_t recentToolsLimit = 3;
    static constexpr std::size_t changedFilesLimit = 5;

    /// The agent's own id for hook sessions; "codex-", "gemini-", "copilot-", "cursor-" and "opencode-" before
    /// the other agents' ids; "vps:" before those of the remote bridge.
    std::string id;
    std::string cwd;
    AgentState state = AgentState::idle;
    /// What the agent does now, in one line.
    std::string step;
    Date startedAt;
    Date updatedAt;
    std::optional<std::string> terminalAppID;
    std::optional<std::string> tty;
    std::optional<std::string> entrypoint;
    /// Found by scanning processes or transcripts rather than through hooks.
    bool isDiscovered = false;
    std::optional<std::string> currentFile;
    /// Lines changed in the current turn.
    int added = 0;
    int removed = 0;
    /// Oldest first.
    std::vector<std::string> recentTools;
    /// File names changed in the current turn, oldest first, each once.
    std::vector<std::string> changedFiles;
    std::vector<Subagent> subagents;
    /// The paired Mac that shares it, or "VPS" for the remote bridge.
    std::optional<std::string> remoteHost;
    /// The agent name another Mac reports; it wins over the id's prefix.
    std::optional<std::string> remoteAgent;
    /// The title of the user's last prompt.
    std::optional<std::string> lastPrompt;
    std::optional<GitPlace> gitPlace;
    /// Only while waiting.
    std::optional<WaitReason> waitReason;
    std::optional<std::string> permissionMode;

    /// The folder's name, or "Sessão".
    std::string folderName() const;
    /// The title cards and rows show.
    std::string project() const;
    std::string stateTitle() const;
    std::string agentName() const;
    /// A Claude Code session that asks for no permissions.
    bool isUnguarded() const;
    bool isRemote() const { return remoteHost.has_value(); }
    bool hasChanges() const { return added > 0 || removed > 0; }
    std::optional<std::string> currentFileName() const;
    TerminalJump::Target jumpTarget() const;
    /// "agora", "há N min" or "há N h" since the last event.
    std::string ageLabel(Date now) const;
    SessionOrigin origin() const;

    /// Waiting before working before idle, then the latest update first, then by id; stable.
    static std::vector<AgentSession> byAttention(std::vector<AgentSession> sessions);

    bool operator==(const AgentSession&) const = default;
};

}  // namespace skerrow
