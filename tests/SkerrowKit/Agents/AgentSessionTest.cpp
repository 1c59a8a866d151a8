/*
 * Checks what a session can say about itself from its plain fields: title, agent name, state
 * wording, age, order among others and the place to jump back to. The methods derive their answers
 * from the current fields, so the tests change one field at a time on the same object and ask
 * again. Several answers have a chain of fallbacks, and the checks follow it from the emptiest
 * session upwards.
 */
#include "SkerrowKit/Agents/AgentSession.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

const Date t0{1'800'000'000};

// Start and update time are equal, so the tests that depend on time move both through one
// argument.
AgentSession session(std::string id, AgentState state = AgentState::idle, Date updatedAt = t0)
{
    AgentSession s;
    s.id = std::move(id);
    s.state = state;
    s.startedAt = updatedAt;
    s.updatedAt = updatedAt;
    return s;
}

}  // namespace

TEST(AgentSession, statesOrderByNeed)
{
    // The order of the enumerators carries meaning, because sorting by need relies on the smaller
    // state being the more urgent one.
    EXPECT_LT(AgentState::waiting, AgentState::working);
    EXPECT_LT(AgentState::working, AgentState::idle);
    EXPECT_EQ(AgentStates::fromRawValue(1), AgentState::working);
    EXPECT_FALSE(AgentStates::fromRawValue(3));
    EXPECT_FALSE(AgentStates::fromRawValue(-1));
    EXPECT_EQ(AgentStates::title(AgentState::waiting), "Esperando você");
    EXPECT_EQ(AgentStates::title(AgentState::idle), "Pronto");
}

TEST(AgentSession, titles)
{
    auto s = session("s1");
    EXPECT_EQ(s.folderName(), "Sessão");
    EXPECT_EQ(s.project(), "Sessão");
    s.lastPrompt = "fix the login";
    EXPECT_EQ(s.project(), "fix the login");
    // A real folder takes precedence over the prompt, and the slash at its end does not lead to an
    // empty name.
    s.cwd = "/Users/me/proj/";
    EXPECT_EQ(s.folderName(), "proj");
    EXPECT_EQ(s.project(), "proj");
    // A scratch folder says nothing about the work, so the title goes back to the prompt, and to a
    // general word once the prompt is gone.
    s.cwd = "/tmp/scratch-2025-06-01-a1b2c3";
    EXPECT_EQ(s.project(), "fix the login");
    s.lastPrompt.reset();
    EXPECT_EQ(s.project(), "Conversa");
    s.currentFile = "/Users/me/proj/src/a.ts";
    EXPECT_EQ(s.currentFileName(), "a.ts");
}

TEST(AgentSession, stateTitleNamesTheWait)
{
    auto s = session("s1", AgentState::waiting);
    EXPECT_EQ(s.stateTitle(), "Esperando você");
    s.waitReason = WaitReason::approval;
    EXPECT_EQ(s.stateTitle(), "Esperando aprovação");
    s.waitReason = WaitReason::answer;
    EXPECT_EQ(s.stateTitle(), "Esperando resposta");
    // The reason is still set to answer here, but it has no effect outside the waiting state.
    s.state = AgentState::working;
    EXPECT_EQ(s.stateTitle(), "Trabalhando");
}

TEST(AgentSession, agentNameAndUnguarded)
{
    // The agent is told by the prefix of the id, in exact case: "Codex-1" gets the fallback name
    // like the ids without a known prefix.
    const std::pair<const char*, const char*> names[] = {
        {"codex-1", "Codex"},       {"gemini-1", "Gemini"},      {"copilot-1", "Copilot"},   {"cursor-1", "Cursor"},
        {"opencode-1", "OpenCode"}, {"983dfa46", "Claude Code"}, {"Codex-1", "Claude Code"}, {"vps:abc", "Claude Code"},
    };
    for (const auto& [id, name] : names) {
        SCOPED_TRACE(id);
        EXPECT_EQ(session(id).agentName(), name);
    }
    // A name given by the remote side wins over what the id suggests.
    auto remote = session("codex-1");
    remote.remoteAgent = "Gemini";
    EXPECT_EQ(remote.agentName(), "Gemini");

    // It takes both the exact mode string and an id of the fallback agent; codex-1 with the same
    // mode is not reported.
    const std::tuple<const char*, std::optional<std::string>, bool> guards[] = {
        {"s1", "bypassPermissions", true},  {"codex-1", "bypassPermissions", false},
        {"s1", "BypassPermissions", false}, {"s1", "default", false},
        {"s1", std::nullopt, false},
    };
    for (const auto& [id, mode, unguarded] : guards) {
        auto s = session(id);
        s.permissionMode = mode;
        EXPECT_EQ(s.isUnguarded(), unguarded) << id;
    }
}

TEST(AgentSession, ageLabel)
{
    // Units are rounded down: 3599 seconds are 59 minutes and 7199 are still 1 hour. A negative
    // age, as when the update lies in the future, reads as now.
    const std::pair<double, const char*> cases[] = {
        {0, "agora"},     {59, "agora"},    {60, "há 1 min"}, {3599, "há 59 min"},
        {3600, "há 1 h"}, {7199, "há 1 h"}, {7200, "há 2 h"}, {-600, "agora"},
    };
    const auto s = session("s1");
    for (const auto& [seconds, label] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(s.ageLabel(t0 + seconds), label);
    }
}

TEST(AgentSession, byAttention)
{
    // State decides first, so working-now stays behind the waiting sessions although it is an hour
    // newer. Among equals the later update leads, then the smaller id: a comes before b although b
    // is listed first.
    const std::vector<AgentSession> sessions = {
        session("idle", AgentState::idle, t0 + 100),          session("working-now", AgentState::working, t0 + 3600),
        session("waiting-b", AgentState::waiting, t0),        session("waiting-a", AgentState::waiting, t0),
        session("waiting-late", AgentState::waiting, t0 + 5),
    };
    std::vector<std::string> ids;
    for (const auto& s : AgentSession::byAttention(sessions)) ids.push_back(s.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"waiting-late", "waiting-a", "waiting-b", "working-now", "idle"}));
}

TEST(AgentSession, jumpTargetAndOrigin)
{
    auto s = session("s1");
    s.cwd = "/home/dev/app";
    s.terminalAppID = "com.apple.Terminal";
    s.tty = "/dev/pts/4";
    EXPECT_EQ(s.jumpTarget(), (TerminalJump::Target{"com.apple.Terminal", "/dev/pts/4", "/home/dev/app"}));
    EXPECT_EQ(s.origin(), SessionOrigin::terminal);
    // The entrypoint outweighs the terminal id, which is still set at this point.
    s.entrypoint = "remote-control";
    EXPECT_EQ(s.origin(), SessionOrigin::remote);
}
