#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The rules of the `brimlet-hook` helper that the agents run: what it adds to the payload, which events wait
/// for a decision, and what it prints. The process around them (stdin, the socket, the clock) is the helper's own.
namespace HookHelper {

/// Where the agent runs, as the helper finds it; each part is left out of the message when unknown.
struct Place {
    std::optional<std::string> terminal;
    std::optional<std::string> tty;
    std::optional<std::string> entrypoint;
    bool operator==(const Place&) const = default;
};

/// The device of the controlling terminal from the text of /proc/self/stat ("/dev/pts/3", "/dev/tty2");
/// nothing without one. The helper's stdin is the payload pipe, so its own tty says nothing.
std::optional<std::string> controllingTTY(std::string_view procSelfStat);

struct Message {
    std::string bytes;
    /// A permission request: the one event that waits for the user's decision, however long it takes.
    bool waitsForDecision = false;
};

/// The socket message for an agent's payload: the payload with the known parts of the place under the helper's
/// keys. Nothing for a payload that is no JSON object, which the app could not read either.
std::optional<Message> message(std::string_view payload, const Place& place);

/// What the helper prints for the app's reply: the hook output of an allowed or denied permission request, and
/// nothing for every other event (some agents put a hook's output into the model's context).
std::string output(bool waitsForDecision, std::string_view reply);

/// What `--statusline` prints for a status-line report: the rate limits' summary, or nothing.
std::string statusLineOutput(std::string_view report);

/// How the helper serves an agent other than Claude Code, chosen by the flag its hook command passes.
struct AgentMode {
    std::string_view flag;
    /// The largest payload the agent's converter takes: a larger stdin is drained and nothing is sent.
    std::size_t maxInput;
    /// Codex hands its notification as the last argument; stdin is read only without one.
    bool payloadInLastArgument;
    /// The hook event for the payload, given the arguments after the flag; nothing to send.
    std::optional<std::string> (*event)(const std::vector<std::string_view>& arguments, std::string_view payload);
    /// What the agent reads on stdout whatever happened, so that it goes on.
    std::string_view output;
};

/// The mode of a flag; nothing for every other argument.
const AgentMode* agentMode(std::string_view flag);

}  // namespace HookHelper

}  // namespace skerrow
