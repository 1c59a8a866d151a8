// brimlet-hook: run by the coding agents with a hook event on stdin. It forwards the event to the app and prints
// only the documents an agent acts on; whatever goes wrong, it exits 0 without holding the agent up.
#include "HookHelper/HookClient.h"
#include "SkerrowKit/Agents/HookHelper.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Agents/TerminalEnvironment.h"
#include "SkerrowKit/Support/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace skerrow;

namespace {

/// An event that waits for no decision gets its (empty) reply at once; a hung app must not stall the agent.
constexpr std::chrono::milliseconds eventReplyWait{5000};

/// All of stdin; nothing when it is larger than `limit` (the rest is still drained, so the agent's write never
/// fails).
std::optional<std::string> readInput(std::size_t limit)
{
    std::string input;
    char buffer[65536];
    bool tooLarge = false;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (tooLarge) continue;
        input.append(buffer, static_cast<std::size_t>(got));
        if (input.size() > limit) {
            tooLarge = true;
            input.clear();
        }
    }
    if (tooLarge) return std::nullopt;
    return input;
}

void print(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::optional<std::string> environment(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

HookHelper::Place place()
{
    HookHelper::Place place;
    place.terminal = TerminalEnvironment::bundleID(environment);
    if (const auto stat = readWholeFile("/proc/self/stat"); stat.readable) {
        place.tty = HookHelper::controllingTTY(stat.bytes);
    }
    if (auto entrypoint = environment("CLAUDE_CODE_ENTRYPOINT"); entrypoint && !entrypoint->empty()) {
        place.entrypoint = std::move(entrypoint);
    }
    return place;
}

}  // namespace

int main(int argc, char** argv)
{
    // An agent that stopped reading our output must not turn into a failed hook.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const std::string path = HookSocket::path(UserFolders::fromEnvironment());

    if (const HookHelper::AgentMode* agent = HookHelper::agentMode(mode)) {
        const std::vector<std::string_view> arguments(argv + 2, argv + argc);
        const auto payload = agent->payloadInLastArgument && !arguments.empty()
                                 ? std::optional<std::string>(arguments.back())
                                 : readInput(agent->maxInput);
        const auto event = payload ? agent->event(arguments, *payload) : std::nullopt;
        // Converted events never wait for a decision: the other agents' hooks only report.
        if (const auto message = event ? HookHelper::message(*event, place()) : std::nullopt) {
            HookClient::exchange(path, message->bytes, eventReplyWait);
        }
        print(agent->output);
        return 0;
    }
    if (!mode.empty() && mode != "--statusline") return 0;

    const auto payload = readInput(static_cast<std::size_t>(HookSocket::maxMessage));
    if (!payload) return 0;

    if (mode == "--statusline") {
        // The app closes a report's connection at once; the summary does not depend on its answer.
        HookClient::exchange(path, *payload, eventReplyWait);
        print(HookHelper::statusLineOutput(*payload));
        return 0;
    }

    const auto message = HookHelper::message(*payload, place());
    if (!message) return 0;
    const auto reply = HookClient::exchange(
        path, message->bytes,
        message->waitsForDecision ? std::nullopt : std::optional<std::chrono::milliseconds>(eventReplyWait));
    if (reply) print(HookHelper::output(message->waitsForDecision, *reply));
    return 0;
}
