/*
 * Drives a SessionBoard with hook events and explicit times, then checks the state, step sentence,
 * wait reason, counters, subagents and order it derives from them. Events go in through apply,
 * which creates a session on its first event, updates it afterwards and removes it on session end;
 * prune, remove, resume and endCompactions change the board without an event. Results are read
 * back through sessions, session and ordered, or the summaries needsAttention and isWorking. The
 * static rules describe and waitReason are also tested alone with tables. Time is an argument, so
 * bounds can be hit exactly.
 */
#include "SkerrowKit/Agents/SessionBoard.h"

#include "tests/SkerrowKit/Agents/AgentsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace skerrow;
using Kind = AgentHookEvent::Kind;
using test::hookEvent;

namespace {

// Times given to the board are offsets from this fixed point, so no result depends on the clock.
const Date t0{1'800'000'000};

// Passing nullopt leaves the field absent, which the tables below tell apart from a message that
// is present but blank.
AgentHookEvent withMessage(Kind kind, std::optional<std::string> message, std::optional<std::string> type)
{
    auto event = hookEvent(kind);
    event.message = std::move(message);
    event.notificationType = std::move(type);
    return event;
}

// With one-line strings, "x" to "y" counts as one line added and one removed, while an empty old
// string counts as an addition only.
AgentHookEvent edit(Kind kind, const std::string& path, const std::string& old, const std::string& new_)
{
    return hookEvent(kind, "s1", "Edit",
                     nlohmann::json::object({{"file_path", path}, {"old_string", old}, {"new_string", new_}}));
}

// The board must hold a session, since the first one is dereferenced even after the expectation
// has failed; ASSERT_EQ cannot be used in a function that returns a value. Tests that mix
// hookEvent(kind) with "s1" events pass here only because both name the same session.
const AgentSession& only(const SessionBoard& board)
{
    EXPECT_EQ(board.sessions().size(), 1u);
    return board.sessions().begin()->second;
}

}  // namespace

// Each row is a single event on an empty board, so the expected values show what a kind sets by
// itself, with no earlier reason or step to fall back on.
TEST(SessionBoard, eachKindSetsStateStepAndReason)
{
    auto ask = hookEvent(Kind::preToolUse, "s1", "AskUserQuestion");
    // The step takes the first line of the question with its outer spaces trimmed: "  Which
    // database?\nPick one" becomes "Which database?".
    ask.setToolInput(test::jsonValue(
        R"({"questions":[{"question":"  Which database?\nPick one","options":[{"label":"Postgres"}]}]})"));
    auto askWithout = hookEvent(Kind::preToolUse, "s1", "AskUserQuestion");
    // With no question to quote, the step falls back to a fixed sentence, but the session still
    // waits for an answer.
    askWithout.setToolInput(test::jsonValue(R"({"questions":[]})"));
    struct Case {
        const char* name;
        AgentHookEvent event;
        AgentState state;
        std::string step;
        std::optional<WaitReason> reason;
    };
    // For notifications, a known type such as permission_prompt gives the reason even when the
    // message is blank. Without a type, the word "permission" in the message, in either case,
    // means approval, and a missing message means answer. An unknown type gives answer here
    // because the board has no earlier reason. Permission requests wait for approval, except for
    // AskUserQuestion, which waits for an answer although its step reads like the other requests.
    const Case cases[] = {
        {"session start", hookEvent(Kind::sessionStart), AgentState::idle, "Sessão aberta", std::nullopt},
        {"prompt", hookEvent(Kind::userPromptSubmit), AgentState::working, "Pensando…", std::nullopt},
        {"question", ask, AgentState::waiting, "Which database?", WaitReason::answer},
        {"question without text", askWithout, AgentState::waiting, "Tem uma pergunta para você", WaitReason::answer},
        {"tool about to run", hookEvent(Kind::preToolUse, "s1", "Read", {{"file_path", "/a/b.md"}}),
         AgentState::working, "Lendo b.md", std::nullopt},
        {"tool done", hookEvent(Kind::postToolUse, "s1", "Grep"), AgentState::working, "Pensando…", std::nullopt},
        {"tool failed", hookEvent(Kind::postToolUseFailure, "s1", "Bash"), AgentState::working, "Pensando…",
         std::nullopt},
        {"notification", withMessage(Kind::notification, "Claude needs your permission\nto run", std::nullopt),
         AgentState::waiting, "Claude needs your permission", WaitReason::approval},
        {"notification without message", withMessage(Kind::notification, std::nullopt, std::nullopt),
         AgentState::waiting, "Precisa de você", WaitReason::answer},
        {"permission word in capitals", withMessage(Kind::notification, "PERMISSION needed", std::nullopt),
         AgentState::waiting, "PERMISSION needed", WaitReason::approval},
        {"permission prompt", withMessage(Kind::notification, "  ", "permission_prompt"), AgentState::waiting,
         "Precisa de você", WaitReason::approval},
        {"idle prompt", withMessage(Kind::notification, "Waiting", "idle_prompt"), AgentState::waiting, "Waiting",
         WaitReason::answer},
        {"elicitation", withMessage(Kind::notification, "Fill", "elicitation_dialog"), AgentState::waiting, "Fill",
         WaitReason::answer},
        {"other notification type", withMessage(Kind::notification, "Hi", "auth_success"), AgentState::waiting, "Hi",
         WaitReason::answer},
        {"stop", hookEvent(Kind::stop), AgentState::idle, "Pronto", std::nullopt},
        {"turn failed", hookEvent(Kind::stopFailure), AgentState::idle, "Parou com erro", std::nullopt},
        {"subagent stop", hookEvent(Kind::subagentStop), AgentState::working, "Pensando…", std::nullopt},
        {"compaction", hookEvent(Kind::preCompact), AgentState::working, "Compactando o contexto", std::nullopt},
        {"permission request", hookEvent(Kind::permissionRequest, "s1", "Bash"), AgentState::waiting,
         "Pedindo para usar Bash", WaitReason::approval},
        {"permission request without tool", hookEvent(Kind::permissionRequest), AgentState::waiting,
         "Pedindo para usar uma ferramenta", WaitReason::approval},
        {"permission request of a question", hookEvent(Kind::permissionRequest, "s1", "AskUserQuestion"),
         AgentState::waiting, "Pedindo para usar AskUserQuestion", WaitReason::answer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board per row keeps the wait reason of one case from leaking into the next through
        // the rule that keeps earlier reasons.
        SessionBoard board;
        board.apply(c.event, t0);
        const auto& session = only(board);
        EXPECT_EQ(session.state, c.state);
        EXPECT_EQ(session.step, c.step);
        EXPECT_EQ(session.waitReason, c.reason);
    }
}

TEST(SessionBoard, reasonOfAnUnknownNotificationKeepsTheEarlierOne)
{
    SessionBoard board;
    board.apply(hookEvent(Kind::permissionRequest, "s1", "Bash"), t0);
    // The type is unknown and the message gives no hint, so the approval set by the permission
    // request stays.
    board.apply(withMessage(Kind::notification, "Hi", "something_new"), t0 + 1);
    EXPECT_EQ(only(board).waitReason, WaitReason::approval);
    // The tool starting means the request was settled: the session works again and its reason is
    // cleared. The same unknown notification then finds nothing to keep and falls back to answer.
    board.apply(hookEvent(Kind::preToolUse, "s1", "Bash"), t0 + 2);
    EXPECT_EQ(only(board).waitReason, std::nullopt);
    board.apply(withMessage(Kind::notification, "Hi", "something_new"), t0 + 3);
    EXPECT_EQ(only(board).waitReason, WaitReason::answer);
}

// describe depends only on the tool name and its input, so no board is needed. Quoted text is
// reduced to its first non-blank line, trimmed, and cut to 60 characters with the ellipsis
// included: 61 letters become 59 plus "…".
TEST(SessionBoard, sentencesForToolsAboutToRun)
{
    struct Case {
        // Tool names are matched with case: "Bash" has its own sentences, while "bash" falls
        // through to the general "Usando" form. No tool at all gives "Trabalhando".
        std::optional<std::string> tool;
        std::map<std::string, std::string> input;
        // Names starting with "mcp__" are shortened to their last non-empty piece between
        // underscores: "mcp__github__create_issue" gives "issue", not "create_issue", and
        // "mcp__x__" gives "x".
        std::string sentence;
    };
    // A Bash description wins over its command, but a blank one counts as missing and the
    // command's first line is used. An empty file_path still counts as given, so that Edit row
    // ends in a bare "Editando ", while a missing path gives the general noun.
    const Case cases[] = {
        {std::nullopt, {}, "Trabalhando"},
        {"Bash", {{"description", "\n  List files\nin the folder"}, {"command", "ls"}}, "List files"},
        {"Bash", {{"description", std::string(61, 'd')}}, std::string(59, 'd') + "\u2026"},
        {"Bash", {{"description", "  "}, {"command", "npm test\n--watch"}}, "Rodando npm test"},
        {"Bash", {}, "Rodando um comando"},
        {"bash", {{"command", "ls"}}, "Usando bash"},
        {"Edit", {{"file_path", "/home/dev/shop-api/src/a.ts"}}, "Editando a.ts"},
        {"MultiEdit", {}, "Editando um arquivo"},
        {"Edit", {{"file_path", ""}}, "Editando "},
        {"Write", {{"file_path", "/x/b.txt"}}, "Escrevendo b.txt"},
        {"Write", {}, "Escrevendo um arquivo"},
        {"Read", {{"file_path", "c.md"}}, "Lendo c.md"},
        {"Read", {}, "Lendo um arquivo"},
        {"NotebookEdit", {{"file_path", "/n.ipynb"}}, "Editando um notebook"},
        {"Grep", {{"pattern", "TODO"}}, "Buscando TODO"},
        {"Glob", {}, "Buscando no código"},
        {"WebFetch", {{"url", "https://user@docs.example.com:8443/a?b#c"}}, "Lendo docs.example.com"},
        {"WebFetch", {{"url", "http://[::1]:8080/x"}}, "Lendo ::1"},
        {"WebFetch", {{"url", "not a url"}}, "Lendo uma página"},
        {"WebFetch", {{"url", "file:///etc/hosts"}}, "Lendo uma página"},
        {"WebFetch", {}, "Lendo uma página"},
        {"WebSearch", {{"query", "icu regex"}}, "Pesquisando icu regex"},
        {"WebSearch", {}, "Pesquisando na web"},
        {"Task", {{"description", "Explore the repo"}}, "Agente: Explore the repo"},
        {"Agent", {}, "Rodando um agente"},
        {"TodoWrite", {}, "Atualizando a lista de tarefas"},
        {"mcp__github__create_issue", {}, "Usando issue"},
        {"mcp__x__", {}, "Usando x"},
        {"mcp__", {}, "Usando mcp"},
        {"SomethingNew", {}, "Usando SomethingNew"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool.value_or("(none)"));
        // An empty map converts to an empty JSON object, so rows without input test missing keys
        // rather than a null input.
        EXPECT_EQ(SessionBoard::describe(c.tool, nlohmann::json(c.input)), c.sentence);
    }
}

// A field carried by a later event replaces the known value, and a field the event lacks leaves it
// alone.
TEST(SessionBoard, firstEventMakesTheSessionAndKnownValuesStay)
{
    SessionBoard board;
    // The session starts from a finished tool call, not a session start: the board must also pick
    // up sessions whose beginning it did not hear.
    auto first = hookEvent(Kind::postToolUse, "s1", "Grep");
    first.cwd = "/home/dev/shop-api";
    first.terminalAppID = "com.apple.Terminal";
    first.tty = "/dev/pts/2";
    first.entrypoint = "cli";
    first.permissionMode = "default";
    board.apply(first, t0);
    // Taken as a copy, so it is read again after the next apply.
    auto session = only(board);
    EXPECT_EQ(session.id, "s1");
    EXPECT_EQ(session.startedAt, t0);
    EXPECT_EQ(session.updatedAt, t0);
    EXPECT_EQ(session.state, AgentState::working);
    EXPECT_EQ(session.step, "Pensando…");

    auto later = hookEvent(Kind::stop, "s1");
    // The permission mode is the one descriptive field filled in here, so it changes while folder,
    // terminal, tty and entrypoint must survive from the first event.
    later.permissionMode = "acceptEdits";
    board.apply(later, t0 + 30);
    session = only(board);
    EXPECT_EQ(session.cwd, "/home/dev/shop-api");
    EXPECT_EQ(session.terminalAppID, "com.apple.Terminal");
    EXPECT_EQ(session.tty, "/dev/pts/2");
    EXPECT_EQ(session.entrypoint, "cli");
    EXPECT_EQ(session.permissionMode, "acceptEdits");
    // Only updatedAt moves with later events; startedAt stays at the time of the event that made
    // the session.
    EXPECT_EQ(session.startedAt, t0);
    EXPECT_EQ(session.updatedAt, t0 + 30);
}

TEST(SessionBoard, sessionEndRemovesOnlyItsSession)
{
    SessionBoard board;
    // An end for an unknown id must not create a session, unlike the other kinds tried on an empty
    // board.
    board.apply(hookEvent(Kind::sessionEnd, "nobody"), t0);
    EXPECT_TRUE(board.sessions().empty());
    board.apply(hookEvent(Kind::permissionRequest, "s1", "Bash"), t0);
    board.apply(hookEvent(Kind::sessionStart, "s2"), t0);
    // Comparing whole boards catches a side effect of the unknown end on either session, not just
    // a change in their number.
    const SessionBoard before = board;
    board.apply(hookEvent(Kind::sessionEnd, "nobody"), t0 + 1);
    EXPECT_EQ(board, before);
    board.apply(hookEvent(Kind::sessionEnd, "s1"), t0 + 1);
    EXPECT_EQ(board.sessions().count("s1"), 0u);
    EXPECT_EQ(board.sessions().count("s2"), 1u);
    board.remove("s2");
    // Removing an id that is already gone is allowed and does nothing.
    board.remove("s2");
    EXPECT_TRUE(board.sessions().empty());
}

// Follows one edit through its three events: about to run, waiting for permission, finished. Each
// step replaces the sentence, and finishing clears the wait reason.
TEST(SessionBoard, editAskedForAndDone)
{
    SessionBoard board;
    board.apply(edit(Kind::preToolUse, "/p/a.ts", "x", "y"), t0);
    EXPECT_EQ(only(board).step, "Editando a.ts");
    EXPECT_EQ(only(board).waitReason, std::nullopt);
    board.apply(edit(Kind::permissionRequest, "/p/a.ts", "x", "y"), t0 + 1);
    EXPECT_EQ(only(board).state, AgentState::waiting);
    EXPECT_EQ(only(board).step, "Pedindo para usar Edit");
    EXPECT_EQ(only(board).waitReason, WaitReason::approval);
    board.apply(edit(Kind::postToolUse, "/p/a.ts", "x", "y"), t0 + 2);
    const auto& session = only(board);
    EXPECT_EQ(session.state, AgentState::working);
    EXPECT_EQ(session.step, "Pensando…");
    EXPECT_EQ(session.waitReason, std::nullopt);
    // The current file keeps its whole path, while the changed files and recent tools show only
    // the last part of it.
    EXPECT_EQ(session.currentFile, "/p/a.ts");
    // All three events carried the same edit, yet it counts once, because lines are added up when
    // the call finishes and not when it is announced.
    EXPECT_EQ(session.added, 1);
    EXPECT_EQ(session.removed, 1);
    EXPECT_EQ(session.changedFiles, std::vector<std::string>{"a.ts"});
    EXPECT_EQ(session.recentTools, std::vector<std::string>{"Edit a.ts"});
}

// A session keeps its last five distinct changed files and its last three tool calls, dropping the
// oldest first.
TEST(SessionBoard, toolListsKeepTheirLimits)
{
    SessionBoard board;
    // The second "a" must not move that file to the end of the list; if it did, "f" would push out
    // "b" instead of "a".
    for (const char* name : {"a", "b", "a", "c", "d", "e", "f"}) {
        board.apply(edit(Kind::postToolUse, std::string("/p/") + name + ".ts", "", "line"), t0);
    }
    auto session = only(board);
    // "a" was listed once; the sixth distinct file pushed it out.
    EXPECT_EQ(session.changedFiles, (std::vector<std::string>{"b.ts", "c.ts", "d.ts", "e.ts", "f.ts"}));
    EXPECT_EQ(session.recentTools, (std::vector<std::string>{"Edit d.ts", "Edit e.ts", "Edit f.ts"}));
    // The line count covers all seven edits, including the repeated one and those whose names have
    // dropped off the lists.
    EXPECT_EQ(session.added, 7);

    // A call that changed no line names its file and tool but lists no changed file.
    board.apply(hookEvent(Kind::postToolUse, "s1", "Read", {{"file_path", "/p/g.md"}}), t0);
    session = only(board);
    EXPECT_EQ(session.currentFile, "/p/g.md");
    EXPECT_EQ(session.recentTools.back(), "Read g.md");
    EXPECT_EQ(session.changedFiles.back(), "f.ts");

    // A tool without a name gives no activity at all.
    board.apply(hookEvent(Kind::postToolUse, "s1"), t0);
    EXPECT_EQ(only(board).recentTools.back(), "Read g.md");
    EXPECT_EQ(only(board).currentFile, "/p/g.md");

    // Only post-tool-use events count.
    board.apply(edit(Kind::postToolUseFailure, "/p/h.ts", "", "x"), t0);
    board.apply(edit(Kind::preToolUse, "/p/i.ts", "", "x"), t0);
    EXPECT_EQ(only(board).added, 7);
}

// A stop ends the turn but leaves its totals on show; the next prompt clears them. Subagents in
// the background outlive both.
TEST(SessionBoard, turnsStartAfreshAndStopsKeepTheirWork)
{
    SessionBoard board;
    auto prompt = hookEvent(Kind::userPromptSubmit);
    // The last prompt keeps the first non-blank line, trimmed, so the leading line break does not
    // leave it empty.
    prompt.prompt = "\n  Fix the login\nand the tests";
    board.apply(prompt, t0);
    EXPECT_EQ(only(board).lastPrompt, "Fix the login");

    // The flag arrives as the text "true" and still marks the subagent as a background one.
    auto background = hookEvent(Kind::preToolUse, "s1", "Agent", {{"run_in_background", "true"}});
    background.toolUseID = "bg";
    auto foreground = hookEvent(Kind::preToolUse, "s1", "Agent");
    foreground.toolUseID = "fg";
    board.apply(background, t0 + 1);
    board.apply(foreground, t0 + 2);
    board.apply(edit(Kind::postToolUse, "/p/a.ts", "a", "b"), t0 + 3);
    // The stop closes the foreground subagent with its own time, t0 + 4, and clears the current
    // file, but keeps the added lines and changed files.
    board.apply(hookEvent(Kind::stop), t0 + 4);
    auto session = only(board);
    EXPECT_EQ(session.state, AgentState::idle);
    EXPECT_EQ(session.step, "Pronto");
    EXPECT_EQ(session.currentFile, std::nullopt);
    EXPECT_EQ(session.added, 1);
    EXPECT_EQ(session.changedFiles, std::vector<std::string>{"a.ts"});
    EXPECT_EQ(session.subagents[0].state, Subagent::State::running);
    EXPECT_EQ(session.subagents[1].state, Subagent::State::done);
    EXPECT_EQ(session.subagents[1].endedAt, t0 + 4);

    auto next = hookEvent(Kind::userPromptSubmit);
    // A blank prompt still starts a new turn, so counters and lists are emptied, but it does not
    // overwrite the last prompt that had text.
    next.prompt = "   ";
    board.apply(next, t0 + 10);
    session = only(board);
    EXPECT_EQ(session.lastPrompt, "Fix the login");
    EXPECT_EQ(session.added, 0);
    EXPECT_EQ(session.removed, 0);
    EXPECT_TRUE(session.recentTools.empty());
    EXPECT_TRUE(session.changedFiles.empty());
    EXPECT_EQ(session.subagents[0].state, Subagent::State::running);
}

// The bound includes its own end: at staleAfter - 1 nothing happens, at exactly staleAfter it
// takes effect. The copies let the three paths start from the same quiet session.
TEST(SessionBoard, longSilenceMakesRunningSubagentsStaleAndPruneDropsTheSession)
{
    SessionBoard board;
    auto start = hookEvent(Kind::preToolUse, "s1", "Task");
    start.toolUseID = "t1";
    board.apply(start, t0);

    SessionBoard kept = board;
    kept.prune(t0 + SessionBoard::staleAfter - 1);
    EXPECT_EQ(kept.sessions().size(), 1u);
    kept.prune(t0 + SessionBoard::staleAfter);
    EXPECT_TRUE(kept.sessions().empty());

    SessionBoard quiet = board;
    // One unit short of the bound, so this event renews the session and its subagent goes on
    // running.
    quiet.apply(hookEvent(Kind::notification), t0 + SessionBoard::staleAfter - 1);
    EXPECT_EQ(only(quiet).subagents[0].state, Subagent::State::running);

    // Stale before the event's own rules: the returning tool call cannot end it as done any more.
    auto done = hookEvent(Kind::postToolUse, "s1", "Task");
    done.toolUseID = "t1";
    // An event arriving after the bound does not drop the session; that is left to prune. It first
    // marks the running subagent stale.
    board.apply(done, t0 + SessionBoard::staleAfter);
    const auto& subagent = only(board).subagents[0];
    EXPECT_EQ(subagent.state, Subagent::State::stale);
    // The end is t0, when the session was last heard from, not the time of the late event.
    EXPECT_EQ(subagent.endedAt, t0);
}

// Waiting sessions come first, then working, then idle; inside a group the latest update leads.
// That is why "wait-old", with the earliest time, is first and "idle-new", with the latest, is
// last.
TEST(SessionBoard, orderAndSummaries)
{
    SessionBoard board;
    EXPECT_FALSE(board.needsAttention());
    EXPECT_FALSE(board.isWorking());
    // Times run backwards between sessions here, so the order has to come from the stored times
    // and not from the order of arrival.
    board.apply(hookEvent(Kind::stop, "idle-new"), t0 + 9);
    board.apply(hookEvent(Kind::userPromptSubmit, "work-old"), t0 + 1);
    board.apply(hookEvent(Kind::userPromptSubmit, "work-new"), t0 + 5);
    EXPECT_FALSE(board.needsAttention());
    EXPECT_TRUE(board.isWorking());
    board.apply(hookEvent(Kind::notification, "wait-old"), t0);
    EXPECT_TRUE(board.needsAttention());
    std::vector<std::string> ids;
    for (const auto& session : board.ordered()) ids.push_back(session.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"wait-old", "work-new", "work-old", "idle-new"}));
}

// resume acts only on a session that is waiting: it goes back to work, loses its reason and takes
// the new time. Any other session keeps its time too, and an unknown id creates nothing.
TEST(SessionBoard, anAnsweredRequestLetsItsSessionWorkOn)
{
    SessionBoard board;
    board.apply(hookEvent(Kind::permissionRequest, "asked", "Bash"), t0);
    board.apply(hookEvent(Kind::stop, "done"), t0);
    board.resume("asked", t0 + 4);
    board.resume("done", t0 + 4);
    board.resume("unknown", t0 + 4);
    const AgentSession& asked = *board.session("asked");
    EXPECT_EQ(asked.state, AgentState::working);
    EXPECT_EQ(asked.step, "Pensando…");
    EXPECT_FALSE(asked.waitReason);
    EXPECT_EQ(asked.updatedAt, t0 + 4);
    EXPECT_FALSE(board.needsAttention());
    EXPECT_EQ(board.session("done")->state, AgentState::idle) << "only a waiting session resumes";
    EXPECT_EQ(board.session("done")->updatedAt, t0);
    EXPECT_FALSE(board.session("unknown"));
}

// The board keeps its order as sessions change; checked against sorting every session afresh after each step
// of a random run of events, removals, prunes and copies.
TEST(SessionBoard, theOrderKeptAsSessionsChangeIsTheOrderOfAllOfThem)
{
    const Kind kinds[] = {Kind::sessionStart, Kind::userPromptSubmit,  Kind::preToolUse,  Kind::notification,
                          Kind::stop,         Kind::permissionRequest, Kind::postToolUse, Kind::sessionEnd};
    // The fixed seed repeats the same run on a given standard library, so a failing step number
    // can be reproduced.
    std::mt19937 random(7);
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    SessionBoard board;
    Date now = t0;
    for (int step = 0; step < 3000; ++step) {
        // Time moves by 0, 7 or 14 and does not go back.
        now += static_cast<double>(pick(3)) * 7;  // equal times too, so the id decides
        // Forty ids over 3000 steps make most events hit a session that exists, so it has to move
        // within the order.
        const std::string id = "s" + std::to_string(pick(40));
        // Four of twenty values pick a direct call, one each; the other sixteen send an event,
        // which may itself be a session end.
        switch (pick(20)) {
        case 0: board.remove(id); break;
        case 1: board.prune(now); break;
        // Replacing the board with its copy checks that whatever it keeps for the order survives
        // copying.
        case 2: board = SessionBoard(board); break;
        case 3: board.resume(id, now); break;
        default: board.apply(hookEvent(kinds[pick(std::size(kinds))], id), now);
        }
        std::vector<AgentSession> sorted;
        for (const auto& [key, session] : board.sessions()) sorted.push_back(session);
        // std::sort is not stable, so the comparison is only repeatable because before leaves no
        // ties between different ids.
        std::sort(sorted.begin(), sorted.end(), SessionBoard::before);
        // Whole sessions are compared, so an outdated copy in the ordered list fails as well as a
        // wrong position. ASSERT stops at the first step that differs.
        ASSERT_EQ(board.ordered(), sorted) << "step " << step;
        // Tells whether at least one session is in the state, which is all the two summaries
        // promise.
        const auto count = [&](AgentState state) {
            return std::any_of(sorted.begin(), sorted.end(), [&](const auto& s) { return s.state == state; });
        };
        ASSERT_EQ(board.needsAttention(), count(AgentState::waiting));
        ASSERT_EQ(board.isWorking(), count(AgentState::working));
    }
}

// The rule takes the previous reason as input and returns it unless the event says otherwise. A
// Bash pre-tool-use therefore returns approval here, although apply clears the reason once the
// session works again.
TEST(SessionBoard, waitReasonRules)
{
    const std::optional<WaitReason> none;
    struct Case {
        const char* name;
        AgentHookEvent event;
        std::optional<WaitReason> previous;
        std::optional<WaitReason> expected;
    };
    // Tool names and notification types are matched with case: "askuserquestion" is an ordinary
    // tool and needs approval, and "Idle_Prompt" is an unknown type that keeps the previous
    // reason. A known type replaces it.
    const Case cases[] = {
        {"question", hookEvent(Kind::preToolUse, "s1", "AskUserQuestion"), WaitReason::approval, WaitReason::answer},
        {"other pre-tool-use", hookEvent(Kind::preToolUse, "s1", "Bash"), WaitReason::approval, WaitReason::approval},
        {"pre-tool-use without tool", hookEvent(Kind::preToolUse), none, none},
        {"question asked in another case", hookEvent(Kind::permissionRequest, "s1", "askuserquestion"), none,
         WaitReason::approval},
        {"permission prompt", withMessage(Kind::notification, std::nullopt, "permission_prompt"), WaitReason::answer,
         WaitReason::approval},
        {"type in another case", withMessage(Kind::notification, std::nullopt, "Idle_Prompt"), WaitReason::approval,
         WaitReason::approval},
        {"other kinds keep", hookEvent(Kind::stop), WaitReason::answer, WaitReason::answer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SessionBoard::waitReason(c.event, c.previous), c.expected);
    }
}

TEST(SessionBoard, aSubagentTheAgentBackgroundedRunsPastTheTurnUntilItsOwnStop)
{
    // The real interactive run: the Agent call returns at once with the subagent launched in the background.
    const char* run[] = {
        "PreToolUse/i_manual_subagent.Agent.json",
        "PostToolUse/i_manual_subagent.Agent.json",
        "Stop/i_manual_subagent.json",
        "SubagentStop/i_manual_subagent.agent_type-general-purpose.json",
    };
    SessionBoard board;
    std::vector<Subagent::State> states;
    // The index serves as the time, so the fourth event, the subagent's own stop, gives the end
    // time t0 + 3 checked below.
    for (std::size_t index = 0; index < std::size(run); ++index) {
        const auto event = AgentHookEvent::parse(test::readFixture(std::string("claude-code/events/") + run[index]));
        // Has to be an ASSERT, since the event is dereferenced next; the size check below likewise
        // guards the index into subagents.
        ASSERT_TRUE(event) << run[index];
        board.apply(*event, t0 + static_cast<double>(index));
        ASSERT_EQ(only(board).subagents.size(), 1u);
        states.push_back(only(board).subagents[0].state);
    }
    using State = Subagent::State;
    EXPECT_EQ(states, (std::vector<State>{State::running, State::running, State::running, State::done}));
    EXPECT_EQ(only(board).subagents[0].endedAt, t0 + 3);
}

// No agent but Claude Code says when a compaction is over: the session's next event ends it, or the bound
// brings back what it showed before.
TEST(SessionBoard, aCompactionEndsWithTheNextEventOrItsBound)
{
    const TimeInterval bound = SessionBoard::compactionBound;
    SessionBoard board;
    board.apply(hookEvent(Kind::stop, "asked"), t0);
    board.apply(hookEvent(Kind::preCompact, "asked"), t0 + 5);
    board.apply(hookEvent(Kind::userPromptSubmit, "turn"), t0);
    board.apply(hookEvent(Kind::preCompact, "turn"), t0 + 10);
    // This compaction would be the first to run out, at t0 + bound. Its session ends at once, so
    // the next end must be that of "asked", at t0 + 5 + bound.
    board.apply(hookEvent(Kind::preCompact, "ended"), t0);
    board.apply(hookEvent(Kind::sessionEnd, "ended"), t0 + 1);
    EXPECT_EQ(board.nextCompactionEnd(), t0 + 5 + bound);
    EXPECT_TRUE(board.endCompactions(t0 + 4 + bound).empty());
    EXPECT_EQ(board.session("asked")->step, "Compactando o contexto");

    // A copy carries the compactions with it.
    SessionBoard copy = board;
    // The bound is inclusive, and the call returns the ids it ended. "asked" goes back to the idle
    // state and sentence it had before compacting.
    EXPECT_EQ(copy.endCompactions(t0 + 5 + bound), std::vector<std::string>{"asked"});
    EXPECT_EQ(copy.session("asked")->state, AgentState::idle);
    EXPECT_EQ(copy.session("asked")->step, "Pronto");
    EXPECT_EQ(copy.session("asked")->updatedAt, t0 + 5) << "nothing was heard";
    EXPECT_EQ(copy.nextCompactionEnd(), t0 + 10 + bound);
    // "turn" started compacting five units later and is still busy.
    EXPECT_TRUE(copy.isWorking());

    // The next event ends one at once; a second compaction restarts the bound and keeps what showed first.
    board.apply(hookEvent(Kind::preToolUse, "asked", "Read"), t0 + 6);
    board.apply(hookEvent(Kind::preCompact, "turn"), t0 + 20);
    EXPECT_EQ(board.nextCompactionEnd(), t0 + 20 + bound);
    EXPECT_EQ(board.endCompactions(t0 + 20 + bound), std::vector<std::string>{"turn"});
    // What returns is the "Pensando…" from before the first compaction; saving the step again at
    // the second would have brought back the compaction sentence itself.
    EXPECT_EQ(board.session("turn")->state, AgentState::working);
    EXPECT_EQ(board.session("turn")->step, "Pensando…");
    EXPECT_EQ(board.session("asked")->step, "Lendo um arquivo");
    EXPECT_FALSE(board.nextCompactionEnd());

    // A session pruned or removed while compacting leaves nothing to end.
    board.apply(hookEvent(Kind::preCompact, "asked"), t0 + 30);
    board.remove("asked");
    EXPECT_FALSE(board.nextCompactionEnd());
    EXPECT_TRUE(board.endCompactions(t0 + 1000).empty());
}
