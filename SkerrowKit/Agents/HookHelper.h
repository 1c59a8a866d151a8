#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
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

/// The parent's process id from the text of a /proc/<pid>/stat; nothing when it cannot be read.
std::optional<int> parentPID(std::string_view procStat);

/// The /proc/<pid>/stat text of a process of the same user; nothing for another user's or a gone process.
using ProcessStatReader = std::function<std::optional<std::string>(int pid)>;

/// The terminal of the session that ran the helper. Agents run their hooks without a controlling terminal, so
/// after the helper's own this walks up its ancestors to the first one that has one, never past the agent's own
/// process (`agentPID`, from the agent's environment) and never past init, a process `read` does not give, or
/// 32 steps.
std::optional<std::string> sessionTTY(std::string_view procSelfStat, std::optional<int> agentPID,
                                      const ProcessStatReader& read);

/// How long the helper reads its stdin: an agent that never closes it gets nothing sent and exit 0.
inline constexpr std::chrono::milliseconds inputWait{3000};
/// Added to the app's hold time before a waiting helper gives up: the app's expiry check runs every 5 seconds.
inline constexpr std::chrono::milliseconds decisionMargin{10000};

/// How long one exchange with the app may take, counted from its start.
struct Waits {
    /// Connecting and writing the whole message.
    std::chrono::milliseconds send;
    /// Until the reply has ended.
    std::chrono::milliseconds reply;
    bool operator==(const Waits&) const = default;
};
/// The waits follow the app's own limits: an ordinary event never longer than the server's read deadline; a
/// permission request sends within that and waits for the answer the app's hold time plus `decisionMargin`.
Waits waits(bool waitsForDecision);

struct Message {
    std::string bytes;
    /// A permission request: the one event that waits for the user's decision, however long it takes.
    bool waitsForDecision = false;
};

/// Whether an event of this hook name is worth the walk up the helper's ancestors for the session's terminal. The
/// board keeps a session's terminal once told; the events that open a session or a turn, ask for the user or end
/// a turn tell it, and the tool, subagent and compaction events in between, by far the most, do not look again.
bool looksUpTerminal(std::string_view hookEventName);

/// The terminal found above the helper (`sessionTTY`), asked for only when the event looks one up.
using TerminalLookup = std::function<std::optional<std::string>()>;

/// The socket message for an agent's payload: the payload with the known parts of the place under the helper's
/// keys, the tty from `lookUp` when the place has none and the event looks one up. Nothing for a payload that is
/// no JSON object, which the app could not read either.
std::optional<Message> message(std::string_view payload, const Place& place, const TerminalLookup& lookUp = {});

/// What the helper prints for the app's reply: the hook output of an allowed or denied permission request, and
/// nothing for every other event (some agents put a hook's output into the model's context).
std::string output(bool waitsForDecision, std::string_view reply);

/// The flag of Claude Code's status-line command.
inline constexpr std::string_view statusLineFlag = "--statusline";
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
