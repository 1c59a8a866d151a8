/*
 * Replays a recorded series of hook payloads through parsing, the alert tracker and the session
 * board, using the recorded times as the clock. The first test compares the board and any alert
 * after each line with a table, then checks what remains once the last line has ended the first
 * session. The second stops earlier, while both sessions exist, to check fields the table does not
 * cover. State builds up from line to line, so the order of the fixture and of the table must
 * match.
 */
#include "SkerrowKit/Agents/AgentAlert.h"
#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/AgentIndicator.h"
#include "SkerrowKit/Agents/SessionBoard.h"

#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>

using namespace skerrow;

namespace {

const std::string A = "4e1e0c84-c5a9-47e9-aaf9-261ce4570f87";
const std::string B = "33a08955-68d6-40f5-8703-86bfbb713c5d";
const std::string aFile = "/home/dev/shop-api/src/a.ts";

using Files = std::vector<std::string>;

/// What one line of the replay must leave on the board for one session, and the alert it raises.
struct Expected {
    // The session this line is about; the other one is not compared for that line.
    std::string session;
    AgentState state;
    std::string step;
    std::optional<WaitReason> reason;
    // Totals for the session, not for one event: the edit in row 7 sets 2 and 1, and later rows
    // keep them.
    int added = 0;
    int removed = 0;
    Files changedFiles;
    // Holds the last three finished tools, oldest first. In row 13 `Agent` comes in and `Read
    // a.ts` drops out.
    Files recentTools;
    std::optional<std::string> currentFile;
    /// "<id> <type> <state>[ @<end>]" per subagent.
    Files subagents;
    /// The alert's detail, when the line raises one.
    std::optional<std::string> alert;
};

// Flattens a subagent to one string so that a mismatch prints readably. The end time is shown
// relative to the base of the recorded clock, so 1800000107 becomes `@107`.
std::string describe(const Subagent& subagent)
{
    // Indexed by the numeric value of the state, so the order must follow the enum, and a new
    // enumerator needs an entry here to stay within the array.
    static const char* const states[] = {"running", "done", "failed", "stale"};
    std::ostringstream text;
    text << subagent.id << " " << subagent.type << " " << states[static_cast<int>(subagent.state)];
    if (subagent.endedAt) text << " @" << subagent.endedAt->secondsSince1970 - 1'800'000'000;
    return text.str();
}

struct Line {
    Date time;
    std::string payload;
};

// Each line of the fixture must be a JSON object with `time` and `payload`; a blank line or a
// missing member throws and fails the test.
std::vector<Line> replayLines()
{
    std::vector<Line> lines;
    std::istringstream file(test::readFixture("Agents/claude-turn-replay.jsonl"));
    for (std::string text; std::getline(file, text);) {
        const auto line = nlohmann::json::parse(text);
        // The payload is turned back into text because the event parser takes the raw form.
        lines.push_back({Date{line.at("time").get<double>()}, line.at("payload").dump()});
    }
    return lines;
}

}  // namespace

TEST(Replay, realTurnThroughAlertsAndBoard)
{
    using enum AgentState;
    const auto approval = WaitReason::approval;
    const Files afterEdit = {"Read a.ts", "Edit a.ts"};
    const Files sub = {"toolu_agent_01 general-purpose running"};
    const Files subDone = {"toolu_agent_01 general-purpose done @107"};
    // Row numbers equal the fixture's line numbers, so inserting a line there means inserting a
    // row here. Row 11 shows that a tool run inside the subagent counts for its parent session.
    // Row 16 shows that a failed tool ends the wait but is not added to the recent tools. Row 19
    // clears the current file while the totals, the changed files and the finished subagent stay.
    const Expected expected[] = {
        /* 0 SessionStart */ {A, idle, "Sessão aberta", {}, 0, 0, {}, {}, {}, {}, {}},
        /* 1 two-line prompt */ {A, working, "Pensando…", {}, 0, 0, {}, {}, {}, {}, {}},
        /* 2 PreToolUse Read */ {A, working, "Lendo a.ts", {}, 0, 0, {}, {}, {}, {}, {}},
        /* 3 PostToolUse Read */ {A, working, "Pensando…", {}, 0, 0, {}, {"Read a.ts"}, aFile, {}, {}},
        /* 4 PreToolUse Edit */ {A, working, "Editando a.ts", {}, 0, 0, {}, {"Read a.ts"}, aFile, {}, {}},
        /* 5 PermissionRequest Edit */
        {A, waiting, "Pedindo para usar Edit", approval, 0, 0, {}, {"Read a.ts"}, aFile, {}, {}},
        /* 6 Notification permission_prompt: the request already told the user */
        {A, waiting, "Claude needs your permission to use Edit", approval, 0, 0, {}, {"Read a.ts"}, aFile, {}, {}},
        /* 7 PostToolUse Edit */ {A, working, "Pensando…", {}, 2, 1, {"a.ts"}, afterEdit, aFile, {}, {}},
        /* 8 PreToolUse Agent */
        {A, working, "Agente: Procurar outros usos", {}, 2, 1, {"a.ts"}, afterEdit, aFile, sub, {}},
        /* 9 SubagentStart: not a kind we read */
        {A, working, "Agente: Procurar outros usos", {}, 2, 1, {"a.ts"}, afterEdit, aFile, sub, {}},
        /* 10 PreToolUse Bash in the subagent */
        {A, working, "Listar arquivos", {}, 2, 1, {"a.ts"}, afterEdit, aFile, sub, {}},
        /* 11 PostToolUse Bash */
        {A, working, "Pensando…", {}, 2, 1, {"a.ts"}, {"Read a.ts", "Edit a.ts", "Bash ls"}, aFile, sub, {}},
        /* 12 SubagentStop by type */
        {A, working, "Pensando…", {}, 2, 1, {"a.ts"}, {"Read a.ts", "Edit a.ts", "Bash ls"}, aFile, subDone, {}},
        /* 13 PostToolUse Agent */
        {A, working, "Pensando…", {}, 2, 1, {"a.ts"}, {"Edit a.ts", "Bash ls", "Agent"}, aFile, subDone, {}},
        /* 14 PostToolBatch: not a kind we read */
        {A, working, "Pensando…", {}, 2, 1, {"a.ts"}, {"Edit a.ts", "Bash ls", "Agent"}, aFile, subDone, {}},
        /* 15 PermissionRequest Bash */
        {A,
         waiting,
         "Pedindo para usar Bash",
         approval,
         2,
         1,
         {"a.ts"},
         {"Edit a.ts", "Bash ls", "Agent"},
         aFile,
         subDone,
         {}},
        /* 16 PostToolUseFailure */
        {A, working, "Pensando…", {}, 2, 1, {"a.ts"}, {"Edit a.ts", "Bash ls", "Agent"}, aFile, subDone, {}},
        /* 17 PreToolUse Bash without description */
        {A,
         working,
         "Rodando npm test -- --run",
         {},
         2,
         1,
         {"a.ts"},
         {"Edit a.ts", "Bash ls", "Agent"},
         aFile,
         subDone,
         {}},
        /* 18 PostToolUse Bash */
        {A, working, "Pensando…", {}, 2, 1, {"a.ts"}, {"Bash ls", "Agent", "Bash npm"}, aFile, subDone, {}},
        /* 19 Stop after a 12-second turn */
        {A, idle, "Pronto", {}, 2, 1, {"a.ts"}, {"Bash ls", "Agent", "Bash npm"}, {}, subDone, "Feito em 12 s"},
        /* 20 Notification idle_prompt of another session */
        {B, waiting, "Claude is waiting for your input", WaitReason::answer, 0, 0, {}, {}, {}, {}, "quer resposta"},
        /* 21 the same wait again */
        {B, waiting, "Claude is waiting for your input", WaitReason::answer, 0, 0, {}, {}, {}, {}, {}},
    };

    const auto lines = replayLines();
    // The extra line closes session A. It has no row because afterwards there is no such session
    // to look up.
    ASSERT_EQ(lines.size(), std::size(expected) + 1);

    SessionBoard board;
    AgentAlertTracker tracker;
    const AgentAlertSettings settings;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        SCOPED_TRACE(testing::Message() << "line " << index);
        const auto event = AgentHookEvent::parse(lines[index].payload);
        std::optional<AgentAlert> alert;
        // Unread kinds parse to nothing and touch neither tracker nor board, which is why rows 9
        // and 14 repeat the state before them.
        if (event) {
            alert = tracker.apply(*event, lines[index].time, settings, std::nullopt);
            board.apply(*event, lines[index].time);
        }
        // The closing line has to be applied before leaving the loop, and the exit has to come
        // before the table is read, since index 22 is past its end.
        if (index == std::size(expected)) break;
        const Expected& e = expected[index];
        EXPECT_EQ(event.has_value(), index != 9 && index != 14);
        // Must be fatal: `at` below throws for a session that is not on the board.
        ASSERT_EQ(board.sessions().count(e.session), 1u);
        const AgentSession& session = board.sessions().at(e.session);
        EXPECT_EQ(session.state, e.state);
        EXPECT_EQ(session.step, e.step);
        EXPECT_EQ(session.waitReason, e.reason);
        EXPECT_EQ(session.added, e.added);
        EXPECT_EQ(session.removed, e.removed);
        EXPECT_EQ(session.changedFiles, e.changedFiles);
        EXPECT_EQ(session.recentTools, e.recentTools);
        EXPECT_EQ(session.currentFile, e.currentFile);
        Files subagents;
        for (const auto& subagent : session.subagents) subagents.push_back(describe(subagent));
        EXPECT_EQ(subagents, e.subagents);
        // Compares presence in both directions, so an unexpected alert fails as well as a missing
        // one.
        EXPECT_EQ(alert.has_value(), e.alert.has_value());
        // The check above does not stop the test, so both sides are tested again before they are
        // read.
        if (alert && e.alert) {
            const ActivityItem item = alert->activity(lines[index].time);
            // The id depends on the session alone, so two alerts of one session share it.
            EXPECT_EQ(item.id, "alert-" + e.session);
            EXPECT_EQ(item.detail, e.alert);
            EXPECT_EQ(item.expires, lines[index].time + 4);
        }
    }

    // The last line ended the first session; the waiting one is left.
    ASSERT_EQ(board.sessions().size(), 1u);
    EXPECT_EQ(board.sessions().begin()->first, B);
    // With one session left, the summary uses the singular.
    const auto indicator = AgentIndicator::make(board.ordered(), lines.back().time);
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->summary(), "1 sessão \u00B7 1 esperando você");
}

TEST(Replay, firstSessionCarriesWhatTheHelperAdded)
{
    const auto lines = replayLines();
    SessionBoard board;
    AgentAlertTracker tracker;
    for (std::size_t index = 0; index < 21; ++index) {
        if (const auto event = AgentHookEvent::parse(lines[index].payload)) {
            tracker.apply(*event, lines[index].time, AgentAlertSettings(), std::nullopt);
            board.apply(*event, lines[index].time);
        }
    }
    const AgentSession& session = board.sessions().at(A);
    EXPECT_EQ(session.project(), "shop-api");
    // The table above labels this prompt as having two lines; the session must show just this
    // text.
    EXPECT_EQ(session.lastPrompt, "Corrija o bug do login");
    EXPECT_EQ(session.startedAt, Date{1'800'000'099});
    EXPECT_EQ(session.permissionMode, "default");
    EXPECT_EQ(session.origin(), SessionOrigin::terminal);
    // The jump is built from what the session knows about its terminal. The script has to name
    // that session's own device, or it would select another tab.
    const auto jump = TerminalJump::action(session.jumpTarget());
    ASSERT_TRUE(std::holds_alternative<TerminalJump::Script>(jump));
    EXPECT_NE(std::get<TerminalJump::Script>(jump).source.find("if tty of theTab is \"/dev/pts/3\" then"),
              std::string::npos);

    const auto ordered = board.ordered();
    ASSERT_EQ(ordered.size(), 2u);
    // B is waiting and was the last to report, so it comes before the idle A although A started
    // first.
    EXPECT_EQ(ordered[0].id, B);
    EXPECT_EQ(ordered[0].stateTitle(), "Esperando resposta");
    const auto indicator = AgentIndicator::make(ordered, lines[20].time);
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->summary(), "2 sessões \u00B7 1 esperando você");
    // The title counts sessions, not waits: two are open and only one is waiting.
    EXPECT_EQ(indicator->activity().title, "2");
}
