/*
 * Turns a list of running processes into idle sessions, then reconciles them with the sessions
 * known from hooks. Processes that run the agent interactively are sorted by pid, and each is
 * paired with a transcript from the folder name derived from its working folder. `merge` then
 * drops a discovered session that a hook session stands for, first by id or terminal and then by
 * folder. Nothing is kept between calls: the claimed ids and folder listings live for one scan.
 */
#include "SkerrowKit/Agents/SessionDiscovery.h"

#include "SkerrowKit/Agents/TerminalJump.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace skerrow::SessionDiscovery {
namespace {

constexpr std::string_view desktopCopy = "/Application Support/Claude/claude-code/";
constexpr std::array<std::string_view, 7> maintenanceCommands = {
    "mcp", "update", "doctor", "config", "install", "migrate-installer", "setup-token",
};

bool contains(std::string_view text, std::string_view piece) { return text.find(piece) != std::string_view::npos; }

bool isAgentScript(std::string_view argument)
{
    return contains(argument, "/claude-code/") || contains(argument, "@anthropic-ai/claude-code");
}

// Terminals count only when both are known, so two sessions without one aren't taken for the same.
bool covers(const AgentSession& hook, const AgentSession& discovered)
{
    if (hook.id == discovered.id) return true;
    return hook.tty && discovered.tty && *hook.tty == *discovered.tty;
}

// Without a transcript the id comes from the process, such as "proc-4711" for pid 4711, and both
// times are `now`; with one, both are the transcript's modification time.
AgentSession session(const Process& process, const std::optional<Transcript>& transcript, Date now)
{
    AgentSession session;
    session.id = transcript ? transcript->id : std::string(processIDPrefix) + std::to_string(process.pid);
    session.cwd = process.cwd;
    session.state = AgentState::idle;
    session.step = stepText();
    session.startedAt = transcript ? transcript->modified : now;
    session.updatedAt = session.startedAt;
    session.terminalAppID = appID(process);
    if (process.tty) session.tty = TerminalJump::validTTY(*process.tty);
    session.entrypoint = entrypoint(process);
    session.permissionMode = permissionMode(process);
    session.isDiscovered = true;
    return session;
}

}  // namespace

bool isClaudeBinary(std::string_view path, const std::vector<std::string>& args)
{
    const std::string name = lastPathComponent(path);
    if (name == "claude") return true;
    if (contains(path, "/claude/versions/")) return true;
    if (name != "node") return false;
    // Starts past the program name and stops early when there are fewer arguments. Looking at two
    // lets one option stand before the script.
    for (std::size_t i = 1; i <= 2 && i < args.size(); ++i) {
        if (isAgentScript(args[i])) return true;
    }
    return false;
}

bool isInteractive(std::string_view path, const std::vector<std::string>& args)
{
    // Tested first, so the desktop copy counts as interactive even with "-p" among its arguments.
    if (contains(path, desktopCopy)) return true;
    if (args.size() >= 2 &&
        std::find(maintenanceCommands.begin(), maintenanceCommands.end(), args[1]) != maintenanceCommands.end()) {
        return false;
    }
    // `min` keeps the start within an empty list, where `begin() + 1` would pass the end.
    return std::none_of(args.begin() + std::min<std::size_t>(1, args.size()), args.end(),
                        [](const std::string& a) { return a == "-p" || a == "--print"; });
}

bool isClaudeCode(const Process& process)
{
    return isClaudeBinary(process.executablePath, process.args) && isInteractive(process.executablePath, process.args);
}

// Works on scalars, not bytes, so a letter outside ASCII gives one dash: "/srv/é.b" becomes
// "-srv---b". Different folders can share a name: "/a.b" and "/a-b" both give "-a-b".
std::string projectFolderName(std::string_view cwd)
{
    std::string name;
    for (const char32_t scalar : TextUnits::scalars(cwd)) {
        const bool kept = (scalar >= 'A' && scalar <= 'Z') || (scalar >= 'a' && scalar <= 'z') ||
                          (scalar >= '0' && scalar <= '9');
        name.push_back(kept ? static_cast<char>(scalar) : '-');
    }
    return name;
}

// The skip flag wins wherever it stands, even after an explicit mode. Otherwise the first mode
// option decides, in either spelling; its value is passed on unchecked, and a separate option with
// no argument after it gives nothing.
std::optional<std::string> permissionMode(const Process& process)
{
    const auto& args = process.args;
    if (std::find(args.begin(), args.end(), "--dangerously-skip-permissions") != args.end()) {
        return "bypassPermissions";
    }
    constexpr std::string_view joined = "--permission-mode=";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].starts_with(joined)) return args[i].substr(joined.size());
        if (args[i] == "--permission-mode") {
            if (i + 1 < args.size()) return args[i + 1];
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::string> entrypoint(const Process& process)
{
    for (std::size_t i = 1; i < process.args.size(); ++i) {
        const std::string& a = process.args[i];
        if (a == "remote-control" || a == "--remote" || a.starts_with("--remote-control") ||
            a.starts_with("--remote=")) {
            return "remote";
        }
    }
    return std::nullopt;
}

std::optional<std::string> appID(const Process& process)
{
    if (contains(process.executablePath, desktopCopy)) return std::string(desktopBundleID);
    return std::nullopt;
}

std::string stepText() { return L("Aberta · sem atividade ainda"); }

std::vector<AgentSession> sessions(const std::vector<Process>& processes, const TranscriptLister& transcripts, Date now)
{
    std::vector<const Process*> kept;
    for (const auto& process : processes) {
        if (isClaudeCode(process)) kept.push_back(&process);
    }
    // The lowest pid chooses first below, so the sort makes the pairing independent of the order
    // the scan gave.
    std::stable_sort(kept.begin(), kept.end(), [](const Process* a, const Process* b) { return a->pid < b->pid; });

    std::set<std::string> claimed;
    std::map<std::string, std::vector<Transcript>> folders;
    std::vector<AgentSession> result;
    for (const Process* process : kept) {
        if (process->cwd.empty()) continue;
        const std::string folder = projectFolderName(process->cwd);
        auto listed = folders.find(folder);
        if (listed == folders.end()) {
            std::vector<Transcript> found = transcripts ? transcripts(folder) : std::vector<Transcript>{};
            std::stable_sort(found.begin(), found.end(),
                             [](const Transcript& a, const Transcript& b) { return a.modified > b.modified; });
            listed = folders.emplace(folder, std::move(found)).first;
        }
        std::optional<Transcript> transcript;
        for (const auto& candidate : listed->second) {
            // `insert` reports true just for an id not yet taken, and the loop stops there, so a
            // process claims at most one. With transcripts modified at 9 and 5, pid 10 gets the
            // first, pid 20 the second, and pid 30 the id "proc-30".
            if (claimed.insert(candidate.id).second) {
                transcript = candidate;
                break;
            }
        }
        result.push_back(session(*process, transcript, now));
    }
    return result;
}

std::vector<AgentSession> merge(const std::vector<AgentSession>& hooks, const std::vector<AgentSession>& discovered)
{
    std::vector<AgentSession> kept;
    for (const auto& d : discovered) {
        if (std::none_of(hooks.begin(), hooks.end(), [&](const AgentSession& h) { return covers(h, d); })) {
            kept.push_back(d);
        }
    }
    // A hook session that already covered a discovered one is skipped, or it could remove a second
    // from the same folder. The test runs over `discovered`, as the covered ones are no longer in
    // `kept`.
    for (const auto& h : hooks) {
        if (std::any_of(discovered.begin(), discovered.end(), [&](const AgentSession& d) { return covers(h, d); })) {
            continue;
        }
        // A hook session whose id the scan could not know yet stands for one discovered session of its folder.
        const auto same = std::find_if(kept.begin(), kept.end(),
                                       [&](const AgentSession& k) { return k.cwd == h.cwd && (!h.tty || !k.tty); });
        // At most one goes per hook session, so a second process of the same folder can stay
        // listed.
        if (same != kept.end()) kept.erase(same);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const AgentSession& a, const AgentSession& b) {
        if (a.updatedAt != b.updatedAt) return a.updatedAt > b.updatedAt;
        return a.id < b.id;
    });
    std::vector<AgentSession> result = hooks;
    result.insert(result.end(), kept.begin(), kept.end());
    return result;
}

}  // namespace skerrow::SessionDiscovery
