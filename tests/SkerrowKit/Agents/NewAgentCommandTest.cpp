/*
 * Checks how a new agent is started from the app: the shell line for a task, the agents found on
 * the search path, the one chosen beforehand, and the folder and terminal taken over from running
 * sessions. The functions work on values passed in, with a callback in place of the file system,
 * so no agent is launched.
 */
#include "SkerrowKit/Agents/NewAgentCommand.h"

#include "tests/support/TestSupport.h"

#include <set>

using namespace skerrow;
using Agent = NewAgentCommand::Agent;

TEST(NewAgentCommand, theLineStartsTheAgentOnTheTaskInTheFolder)
{
    struct Case {
        const char* name;
        Agent agent;
        std::string task;
        std::optional<std::string> folder;
        std::optional<std::string> line;
    };
    // The task is trimmed, stripped of control characters and quoted. A task starting with "-"
    // gets "--" before it so that it is not read as an option; gemini takes the task as the value
    // of -i instead. A quote inside closes the string, adds an escaped quote and opens it again,
    // so don't becomes 'don'\''t'. A relative folder or a blank task gives no line at all.
    const Case cases[] = {
        {"claude in a folder", Agent::claude, "fix the tests", "/work/app", "cd '/work/app' && claude 'fix the tests'"},
        {"no folder", Agent::codex, "fix it", std::nullopt, "codex 'fix it'"},
        {"an empty folder", Agent::claude, "fix it", "", "claude 'fix it'"},
        {"a relative folder gives nothing", Agent::claude, "fix it", "work/app", std::nullopt},
        {"a dash task for codex", Agent::codex, "-v", std::nullopt, "codex -- '-v'"},
        {"a dash task for claude", Agent::claude, "--help me", std::nullopt, "claude -- '--help me'"},
        {"gemini never takes --", Agent::gemini, "-v", std::nullopt, "gemini -i '-v'"},
        {"quotes", Agent::claude, "don't", "/w/it's", "cd '/w/it'\\''s' && claude 'don'\\''t'"},
        {"trimmed", Agent::claude, "  \n fix \n", std::nullopt, "claude 'fix'"},
        {"blank gives nothing", Agent::claude, " \n\t ", std::nullopt, std::nullopt},
        {"control characters dropped, tab and line feed kept", Agent::claude, "a\rb\x01\tc\nd\x7f", std::nullopt,
         "claude 'ab\tc\nd'"},
        {"cut to 4000", Agent::claude, std::string(5000, 'x'), std::nullopt, "claude '" + std::string(4000, 'x') + "'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NewAgentCommand::command(c.agent, c.task, c.folder), c.line);
    }
    // Quoting drops control characters by itself, so the carriage return is gone here too.
    EXPECT_EQ(NewAgentCommand::shellQuote("it's\r"), "'it'\\''s'");
}

TEST(NewAgentCommand, theAgentsOnOfferAndTheOnePreselected)
{
    // gemini sits in both folders but must be offered once. The empty entry between the two colons
    // adds nothing.
    const std::set<std::string> executables = {"/usr/bin/claude", "/opt/bin/gemini", "/usr/bin/gemini"};
    const auto isExecutable = [&](const std::string& path) { return executables.count(path) > 0; };
    EXPECT_EQ(NewAgentCommand::installed("/usr/bin::/opt/bin", isExecutable),
              (std::vector<Agent>{Agent::claude, Agent::gemini}));
    EXPECT_TRUE(NewAgentCommand::installed("", isExecutable).empty());
    EXPECT_TRUE(NewAgentCommand::installed(std::nullopt, isExecutable).empty());

    const std::vector<Agent> offered = {Agent::claude, Agent::gemini};
    // A stored choice counts only if it is spelled exactly and is on offer; otherwise the first
    // offered agent is taken, as codex is from a list of its own. With nothing on offer the answer
    // is claude.
    EXPECT_EQ(NewAgentCommand::resolve("gemini", offered), Agent::gemini);
    EXPECT_EQ(NewAgentCommand::resolve("codex", offered), Agent::claude);
    EXPECT_EQ(NewAgentCommand::resolve("Gemini", offered), Agent::claude);
    EXPECT_EQ(NewAgentCommand::resolve(std::nullopt, {Agent::codex}), Agent::codex);
    EXPECT_EQ(NewAgentCommand::resolve("gemini", {}), Agent::claude);
    // A picker makes sense only when there is more than one agent to choose from.
    EXPECT_TRUE(NewAgentCommand::showsPicker(offered));
    EXPECT_FALSE(NewAgentCommand::showsPicker({Agent::codex}));

    EXPECT_EQ(NewAgentCommand::terminalBundle("com.googlecode.iterm2"), "com.googlecode.iterm2");
    // The element types are spelled out because the list mixes strings with an empty optional. The
    // two other ids and a missing one fall back to the same default.
    for (const std::optional<std::string>& other :
         {std::optional<std::string>("com.apple.Terminal"), std::optional<std::string>("org.gnome.Terminal"),
          std::optional<std::string>()}) {
        EXPECT_EQ(NewAgentCommand::terminalBundle(other), "com.apple.Terminal");
    }
    EXPECT_EQ(NewAgentCommand::title(Agent::gemini), "Gemini CLI");
    EXPECT_EQ(NewAgentCommand::agentFromRawValue("codex"), Agent::codex);
    EXPECT_EQ(NewAgentCommand::agentFromRawValue("Codex"), std::nullopt);
}

TEST(NewAgentCommand, aNewAgentStartsInTheFirstSessionsFolderAndTerminal)
{
    const auto session = [](std::string cwd, std::optional<std::string> terminal) {
        AgentSession s;
        // Must come before the next line, which moves cwd away.
        s.id = cwd + "-id";
        s.cwd = std::move(cwd);
        s.terminalAppID = std::move(terminal);
        return s;
    };
    using Origin = NewAgentCommand::Origin;
    struct Case {
        const char* name;
        std::vector<AgentSession> sessions;
        Origin origin;
    };
    // Both values come from the first session, even when one is missing. An empty folder becomes
    // no folder while the terminal is kept, and a missing terminal is not filled from the second
    // session, which would pair values from different places.
    const Case cases[] = {
        {"no session", {}, {}},
        {"the first one's",
         {session("/w/a", "com.googlecode.iterm2"), session("/w/b", "com.apple.Terminal")},
         {"/w/a", "com.googlecode.iterm2"}},
        {"no folder, still its terminal",
         {session("", "com.apple.Terminal"), session("/w/b", std::nullopt)},
         {std::nullopt, "com.apple.Terminal"}},
        {"no terminal is not taken from the next",
         {session("/w/a", std::nullopt), session("/w/b", "com.apple.Terminal")},
         {"/w/a", std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NewAgentCommand::origin(c.sessions), c.origin);
    }
}
