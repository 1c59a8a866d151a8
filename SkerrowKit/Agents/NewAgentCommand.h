#pragma once

#include "SkerrowKit/Agents/AgentSession.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The one shell line that starts a new coding agent on a task in a folder, and the small choices around it:
/// which agents are offered, which one is preselected, and which terminal receives the line. Runs nothing.
namespace NewAgentCommand {

enum class Agent { claude, codex, gemini };
/// Text preference: the agent chosen last, by its raw value.
inline constexpr std::string_view choiceKey = "newAgentChoice";
inline constexpr std::array<Agent, 3> allCases = {Agent::claude, Agent::codex, Agent::gemini};

/// Also the name of the agent's executable.
std::string_view rawValue(Agent agent);
/// Exactly the three raw values, letter case included.
std::optional<Agent> agentFromRawValue(std::string_view raw);
std::string_view executable(Agent agent);
/// The name the user reads.
std::string_view title(Agent agent);

/// One single-quoted shell word: control characters but tab and line feed dropped, each single quote '\''.
std::string shellQuote(std::string_view text);
/// `cd '<folder>' && <agent> '<task>'`; without a folder just the agent part. Nothing for a task that is blank
/// once prepared, and for a folder that is not absolute.
std::optional<std::string> command(Agent agent, std::string_view task, const std::optional<std::string>& folder);
/// The agents whose executable lies in a folder of the search path (PATH's form), in `allCases` order.
std::vector<Agent> installed(const std::optional<std::string>& path,
                             const std::function<bool(const std::string&)>& isExecutable);
/// The agent chosen last time when it is on offer, else the first on offer, else `claude`.
Agent resolve(const std::optional<std::string>& saved, const std::vector<Agent>& available);
bool showsPicker(const std::vector<Agent>& available);
/// The terminal application to open: iTerm2 only when it is the preferred one, else Terminal.
std::string terminalBundle(const std::optional<std::string>& preferred);

/// Where a new agent starts unless the user picks a folder: in the first session's folder, when it has one, and
/// its terminal.
struct Origin {
    std::optional<std::string> folder;
    std::optional<std::string> terminalAppID;
    bool operator==(const Origin&) const = default;
};
Origin origin(const std::vector<AgentSession>& sessions);

}  // namespace NewAgentCommand
}  // namespace skerrow
