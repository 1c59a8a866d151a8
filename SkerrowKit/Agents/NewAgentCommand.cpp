/*
 * Builds the shell text that launches an agent and settles the choices around it. One table ties
 * each agent to its raw value and title, and since the raw value doubles as the executable name,
 * the preference lookup, the PATH search and the Claude and Codex lines read the same row. The
 * list that installed returns is what resolve and showsPicker take, while command accepts an agent
 * without checking that it is installed. Nothing is kept between calls, and the executable test
 * comes in as a callback.
 */
#include "SkerrowKit/Agents/NewAgentCommand.h"

#include "SkerrowKit/Agents/SessionMessage.h"
#include "SkerrowKit/Support/RawValues.h"
#include "SkerrowKit/Support/ShellQuote.h"

#include <algorithm>

namespace skerrow::NewAgentCommand {
namespace {

constexpr std::array<RawCase<Agent>, 3> agents = {{
    {Agent::claude, "claude", "Claude Code"},
    {Agent::codex, "codex", "Codex"},
    {Agent::gemini, "gemini", "Gemini CLI"},
}};

bool isDroppedControl(char c)
{
    // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, so they would
    // pass the test below 0x20 and be dropped.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7f;
}

}  // namespace

std::string_view rawValue(Agent agent) { return rowOf(agents, agent).raw; }

std::optional<Agent> agentFromRawValue(std::string_view raw) { return caseNamed(agents, raw); }

std::string_view executable(Agent agent) { return rawValue(agent); }

std::string_view title(Agent agent) { return rowOf(agents, agent).title; }

std::string shellQuote(std::string_view text)
{
    std::string kept(text);
    std::erase_if(kept, isDroppedControl);
    return singleQuoted(kept);
}

std::optional<std::string> command(Agent agent, std::string_view task, const std::optional<std::string>& folder)
{
    const auto prepared = SessionMessage::prepared(task);
    if (!prepared) return std::nullopt;
    std::string line;
    // A task such as "-v fix" would read as an option, so the other agents get "--" first: claude
    // -- '-v fix'. Gemini takes the task as the value of -i.
    if (agent == Agent::gemini) line = "gemini -i " + shellQuote(*prepared);
    else
        line = std::string(executable(agent)) + " " + (prepared->starts_with("-") ? "-- " : "") + shellQuote(*prepared);
    if (!folder || folder->empty()) return line;
    // A relative folder would depend on where the shell happens to start. With "&&", a failing cd
    // also keeps the agent from starting in the wrong place.
    if (!folder->starts_with("/")) return std::nullopt;
    return "cd " + shellQuote(*folder) + " && " + line;
}

std::vector<Agent> installed(const std::optional<std::string>& path,
                             const std::function<bool(const std::string&)>& isExecutable)
{
    std::vector<std::string> folders;
    std::string_view rest = path ? std::string_view(*path) : std::string_view();
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        // Empty entries are skipped: "/usr/bin::/bin" gives "/usr/bin", then a colon at 0 adds
        // nothing, then "/bin" ends the loop.
        if (colon != 0) folders.emplace_back(rest.substr(0, colon));
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    std::vector<Agent> found;
    for (Agent agent : allCases) {
        const bool present = std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
            return isExecutable(folder + "/" + std::string(executable(agent)));
        });
        if (present) found.push_back(agent);
    }
    return found;
}

Agent resolve(const std::optional<std::string>& saved, const std::vector<Agent>& available)
{
    if (saved) {
        // A saved name that is unknown, or whose agent is no longer available, falls through to
        // the first one on offer.
        if (const auto agent = agentFromRawValue(*saved);
            agent && std::find(available.begin(), available.end(), *agent) != available.end()) {
            return *agent;
        }
    }
    return available.empty() ? Agent::claude : available.front();
}

bool showsPicker(const std::vector<Agent>& available) { return available.size() > 1; }

std::string terminalBundle(const std::optional<std::string>& preferred)
{
    return preferred == "com.googlecode.iterm2" ? "com.googlecode.iterm2" : "com.apple.Terminal";
}

Origin origin(const std::vector<AgentSession>& sessions)
{
    if (sessions.empty()) return {};
    const AgentSession& first = sessions.front();
    return {first.cwd.empty() ? std::nullopt : std::optional(first.cwd), first.terminalAppID};
}

}  // namespace skerrow::NewAgentCommand
