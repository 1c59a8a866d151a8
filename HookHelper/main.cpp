// brimlet-hook: run by the coding agents with a hook event on stdin. It forwards the event to the app and prints
// only the documents an agent acts on; whatever goes wrong, it exits 0 without holding the agent up.
// "brimlet-hook config ..." is the user's command on the configuration file instead, with its own exit codes;
// "--help" and "--version" answer without reading stdin or reaching the app, and an unknown option exits 2.
#include "HookHelper/HookClient.h"
#include "SkerrowKit/Agents/HookHelper.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Agents/TerminalEnvironment.h"
#include "SkerrowKit/Config/CommandLine.h"
#include "SkerrowKit/Config/ConfigCommand.h"
#include "SkerrowKit/Config/SkerrowConfig.h"
#include "SkerrowKit/Support/AtomicFile.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace skerrow;

namespace {

/// All of stdin; nothing when it is larger than `limit` (the rest is still drained, so the agent's write never
/// fails), and nothing when it has not ended within `HookHelper::inputWait`.
std::optional<std::string> readInput(std::size_t limit)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + HookHelper::inputWait;
    std::string input;
    char buffer[65536];
    bool tooLarge = false;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd watched{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) return std::nullopt;
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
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

void print(std::string_view text, int fd = STDOUT_FILENO)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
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

std::optional<int> processID(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    int pid = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), pid);
    if (error != std::errc{} || end != text->data() + text->size() || pid <= 0) return std::nullopt;
    return pid;
}

/// A process's stat text, only for a process of our own user.
std::optional<std::string> ownProcessStat(int pid)
{
    const std::string folder = "/proc/" + std::to_string(pid);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || info.st_uid != ::getuid()) return std::nullopt;
    auto text = readWholeFile(folder + "/stat");
    if (!text.readable) return std::nullopt;
    return std::move(text.bytes);
}

/// Where the helper runs, as far as its own process tells: its ancestors are read only through `lookUp`.
struct Surroundings {
    HookHelper::Place place;
    HookHelper::TerminalLookup lookUp;
};

Surroundings surroundings()
{
    Surroundings found;
    found.place.terminal = TerminalEnvironment::appID(environment);
    if (auto stat = readWholeFile("/proc/self/stat"); stat.readable) {
        found.place.tty = HookHelper::controllingTTY(stat.bytes);
        found.lookUp = [stat = std::move(stat.bytes)] {
            return HookHelper::sessionTTY(stat, processID(environment("CLAUDE_PID")), ownProcessStat);
        };
    }
    if (auto entrypoint = environment("CLAUDE_CODE_ENTRYPOINT"); entrypoint && !entrypoint->empty()) {
        found.place.entrypoint = std::move(entrypoint);
    }
    return found;
}

std::optional<HookHelper::Message> messageFor(std::string_view payload)
{
    const Surroundings found = surroundings();
    return HookHelper::message(payload, found.place, found.lookUp);
}

int runConfigCommand(int argc, char** argv)
{
    const Date now{std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()};
    const auto result = ConfigCommand::run(std::vector<std::string>(argv + 2, argv + argc),
                                           SkerrowConfig::defaultURL(UserFolders::fromEnvironment()), now);
    if (!result.output.empty()) print(result.output + "\n");
    if (!result.error.empty()) print(result.error + "\n", STDERR_FILENO);
    return result.code;
}

}  // namespace

int main(int argc, char** argv)
{
    // An agent that stopped reading our output must not turn into a failed hook.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string_view mode = argc > 1 ? argv[1] : "";
    switch (const auto verdict = CommandLine::forHelper(std::vector<std::string>(argv, argv + argc)); verdict.answer) {
    case CommandLine::Answer::help: print(CommandLine::helperUsage()); return 0;
    case CommandLine::Answer::version: print(CommandLine::versionText("brimlet-hook")); return 0;
    case CommandLine::Answer::wrongUsage:
        print(verdict.error + "\n", STDERR_FILENO);
        return CommandLine::wrongUsageCode;
    case CommandLine::Answer::run: break;
    }
    if (mode == "config") return runConfigCommand(argc, argv);
    const std::string path = HookSocket::path(UserFolders::fromEnvironment());

    if (const HookHelper::AgentMode* agent = HookHelper::agentMode(mode)) {
        const std::vector<std::string_view> arguments(argv + 2, argv + argc);
        const auto payload = agent->payloadInLastArgument && !arguments.empty()
                                 ? std::optional<std::string>(arguments.back())
                                 : readInput(agent->maxInput);
        const auto event = payload ? agent->event(arguments, *payload) : std::nullopt;
        // Converted events never wait for a decision: the other agents' hooks only report.
        if (const auto message = event ? messageFor(*event) : std::nullopt) {
            const auto waits = HookHelper::waits(false);
            HookClient::exchange(path, message->bytes, waits.send, waits.reply);
        }
        print(agent->output);
        return 0;
    }
    if (!mode.empty() && mode != HookHelper::statusLineFlag) return 0;

    const auto payload = readInput(static_cast<std::size_t>(HookSocket::maxMessage));
    if (!payload) return 0;

    if (mode == HookHelper::statusLineFlag) {
        // The app closes a report's connection at once; the summary does not depend on its answer.
        const auto waits = HookHelper::waits(false);
        HookClient::exchange(path, *payload, waits.send, waits.reply);
        print(HookHelper::statusLineOutput(*payload));
        return 0;
    }

    const auto message = messageFor(*payload);
    if (!message) return 0;
    // Past its wait the helper ends with nothing printed, and the agent's own dialog decides.
    const auto waits = HookHelper::waits(message->waitsForDecision);
    const auto reply = HookClient::exchange(path, message->bytes, waits.send, waits.reply);
    if (reply) print(HookHelper::output(message->waitsForDecision, *reply));
    return 0;
}
