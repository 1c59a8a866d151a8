// The readers behind the sessions found without hooks: /proc's text as the process scan and the hook helper
// each read it (the two agree), a command line that reads back as its bytes, Codex's session logs, and the
// sessions made from a process, each with a transcript of its own.
#include "SkerrowKit/Agents/CodexSessionLog.h"
#include "SkerrowKit/Agents/HookHelper.h"
#include "SkerrowKit/Agents/ProcFiles.h"
#include "SkerrowKit/Agents/SessionDiscovery.h"
#include "SkerrowKit/Agents/TerminalJump.h"
#include "SkerrowKit/Support/TextUnits.h"

#include "tests/fuzz/Fuzzing.h"

#include <algorithm>
#include <set>

using namespace skerrow;
using skerrow::fuzz::expect;

namespace {

// Feeds the same bytes to the command-line reader and to both stat readers. No text is rejected up
// front: a check applies only where a reader returned something.
void proc(std::string_view text)
{
    const auto args = ProcFiles::commandLine(text);
    // Only valid UTF-8 that ends in a NUL has to come back byte for byte. The join below puts a
    // NUL after every argument, so "ls\0-l" without the last one would come back a byte longer.
    if (TextUnits::isValidUTF8(text) && text.ends_with('\0')) {
        std::string joined;
        for (const auto& arg : args) joined += arg + '\0';
        expect(joined == text, "the command line reads as other arguments");
    }
    if (const auto stat = ProcFiles::stat(text)) {
        const auto parent = HookHelper::parentPID(text);
        // The helper may find no parent where the scan found one, but a parent it does give must
        // be the same.
        expect(!parent || *parent == stat->parentID, "the scan and the helper read another parent");
        const auto tty = ProcFiles::ttyPath(stat->ttyNumber);
        const auto helperTTY = HookHelper::controllingTTY(text);
        expect(!tty || !helperTTY || tty == helperTTY, "the scan and the helper read another terminal");
        expect(!tty || TerminalJump::validTTY(*tty) == tty, "a terminal that is no device");
    }
}

// Checks one log three ways: its header alone, the session made from it, and a list holding it
// twice.
void codex(std::string_view text, Date now)
{
    const auto meta = CodexSessionLog::meta(text);
    if (meta) {
        expect(!meta->id.empty() && TextUnits::characterCount(meta->id) <= 80, "a Codex id of no length or too long");
    }
    const CodexSessionLog::File file{now - 10, std::string(text), std::string(text)};
    const auto session = CodexSessionLog::session(file, now);
    // A session needs both a header and a folder in it. This check must come before the next line,
    // which reads `meta` whenever there is a session.
    expect(session.has_value() == (meta && !meta->cwd.empty()), "a Codex session without its header, or the reverse");
    if (session) expect(session->id == "codex-" + meta->id && session->cwd == meta->cwd, "another Codex session");
    const auto sessions = CodexSessionLog::sessions({file, file}, now);
    expect(sessions.size() == (session ? 1u : 0u), "one log counted twice");
}

// Makes four processes from one command line, so they differ only in pid and folder, and either
// all or none of them are the agent.
void discovered(std::string_view text, Date now)
{
    // The same command line run in two folders and twice in one.
    std::vector<SessionDiscovery::Process> processes;
    int pid = 100;
    for (const char* cwd : {"/home/ana/loja", "/home/ana/loja", "/home/ana/outro", ""}) {
        // The program's path comes from the first argument, up to the first NUL; with no NUL, find
        // gives npos and substr takes the whole text.
        processes.push_back({pid--, ProcFiles::executablePath(text.substr(0, text.find('\0'))),
                             ProcFiles::commandLine(text), cwd, "/dev/pts/1", now - 60});
    }
    // Every folder is given the same two transcripts, so three agent processes compete for two,
    // and one must still get an id of its own.
    const auto lister = [&](const std::string&) {
        return std::vector<SessionDiscovery::Transcript>{{"antiga", now - 300}, {"nova", now - 5}};
    };
    const auto sessions = SessionDiscovery::sessions(processes, lister, now);
    const bool agent = SessionDiscovery::isClaudeCode(processes.front());
    // Four processes less the one with an empty folder leave three; asking about the first is
    // enough, as all share its command line.
    expect(sessions.size() == (agent ? 3u : 0u), "not one session for each agent process with a folder");
    std::set<std::string> ids;
    for (const auto& session : sessions) {
        expect(session.isDiscovered && session.state == AgentState::idle, "a discovered session that is not idle");
        expect(ids.insert(session.id).second, "two sessions took one transcript");
    }
    const auto merged = SessionDiscovery::merge({}, sessions);
    expect(merged.size() == sessions.size(), "merging with no hook session changed the sessions");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::text(data, size);
    // A fixed time instead of the clock, so that an input gives the same result on each run.
    const Date now{1741431600};
    proc(text);
    codex(text, now);
    discovered(text, now);
    // The results of these two are dropped: they only have to return on whatever text they get.
    CodexSessionLog::turnRunning(text);
    ProcFiles::bootTime(text);
    return 0;
}
