/*
 * Drives Subagent::track with made-up hook events and reads the list it maintains. A tool-call
 * event adds a running entry keyed by its tool use id; a tool return or a stop event later closes
 * it, matched by tool use id, by agent id, or by type when that leaves no doubt. The list is the
 * only state carried between calls, so the order of track calls in a test is part of what it
 * checks. The last tests cover what is shown of the list and how durations are worded.
 */
#include "SkerrowKit/Agents/Subagent.h"

#include "tests/SkerrowKit/Agents/AgentsTestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;
using Kind = AgentHookEvent::Kind;
using State = Subagent::State;

namespace {

// A fixed start time, so that the expected times are plain offsets from it.
const Date t0{1'800'000'000};

// The tool use id set here is the key by which a later return or stop finds the entry again.
AgentHookEvent start(const std::string& id, std::map<std::string, std::string> input = {}, const char* tool = "Agent")
{
    auto event = test::hookEvent(Kind::preToolUse, "s1", tool, std::move(input));
    event.toolUseID = id;
    return event;
}

AgentHookEvent toolReturn(Kind kind, const std::string& id)
{
    auto event = test::hookEvent(kind, "s1", "Agent");
    event.toolUseID = id;
    return event;
}

// Either argument may be absent: an id names the entry directly, while a type alone has to be
// matched against the running entries.
AgentHookEvent subagentStop(std::optional<std::string> id, std::optional<std::string> agentType)
{
    auto event = test::hookEvent(Kind::subagentStop);
    event.toolUseID = std::move(id);
    event.agentType = std::move(agentType);
    return event;
}

// Builds an entry without going through track, for tests that need states and times track would
// take many events to reach.
Subagent subagent(std::string id, State state, double startedAfter, std::optional<double> endedAfter = std::nullopt)
{
    Subagent s;
    s.id = std::move(id);
    s.type = "general-purpose";
    s.state = state;
    s.startedAt = t0 + startedAfter;
    if (endedAfter) s.endedAt = t0 + *endedAfter;
    return s;
}

}  // namespace

// The summary is the description's first line, trimmed: "  Find the bug\nin the parser" gives
// "Find the bug". An empty subagent_type counts as none and falls back to "Agente", and a missing
// run_in_background means foreground.
TEST(Subagent, startTakesTypeSummaryAndBackgroundFromTheInput)
{
    std::vector<Subagent> list;
    Subagent::track(list,
                    start("t1", {{"subagent_type", "Explore"},
                                 {"description", "  Find the bug\nin the parser"},
                                 {"run_in_background", "true"}}),
                    t0);
    Subagent::track(list, start("t2", {{"subagent_type", ""}}, "Task"), t0 + 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].type, "Explore");
    EXPECT_EQ(list[0].summary, "Find the bug");
    EXPECT_TRUE(list[0].background);
    EXPECT_EQ(list[0].state, State::running);
    EXPECT_EQ(list[0].startedAt, t0);
    EXPECT_FALSE(list[0].endedAt);
    EXPECT_EQ(list[1].type, "Agente");
    EXPECT_EQ(list[1].summary, "");
    EXPECT_FALSE(list[1].background);
}

TEST(Subagent, startsThatAddNothing)
{
    auto withoutID = start("x");
    withoutID.toolUseID.reset();
    // Tool names are compared with their case, so "task" starts nothing although "Task" does.
    const AgentHookEvent cases[] = {withoutID, start("x", {}, "task"), start("x", {}, "Bash")};
    for (const auto& event : cases) {
        std::vector<Subagent> list;
        Subagent::track(list, event, t0);
        EXPECT_TRUE(list.empty());
    }
    std::vector<Subagent> list;
    Subagent::track(list, start("t1"), t0);
    // A second start with a known id is ignored: the entry keeps its first type and is not
    // doubled.
    Subagent::track(list, start("t1", {{"subagent_type", "Other"}}), t0 + 5);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].type, "Agente");
}

TEST(Subagent, foregroundEndsWithItsToolCallBackgroundOnlyWithItsStop)
{
    std::vector<Subagent> list;
    Subagent::track(list, start("fg"), t0);
    Subagent::track(list, start("bg", {{"run_in_background", "true"}}), t0);
    Subagent::track(list, toolReturn(Kind::postToolUse, "fg"), t0 + 3);
    // For a background call the return only says that the launch is over, so the entry keeps
    // running.
    Subagent::track(list, toolReturn(Kind::postToolUse, "bg"), t0 + 3);
    EXPECT_EQ(list[0].state, State::done);
    EXPECT_EQ(list[0].endedAt, t0 + 3);
    EXPECT_EQ(list[1].state, State::running);

    // This stop carries the tool use id, so it finds its entry with no type given.
    Subagent::track(list, subagentStop("bg", std::nullopt), t0 + 9);
    EXPECT_EQ(list[1].state, State::done);
    EXPECT_EQ(list[1].endedAt, t0 + 9);

    // An ended subagent keeps its state.
    Subagent::track(list, toolReturn(Kind::postToolUseFailure, "bg"), t0 + 12);
    EXPECT_EQ(list[1].state, State::done);
    EXPECT_EQ(list[1].endedAt, t0 + 9);

    // A failure event closes a running entry as failed; the one sent to "bg" above came after its
    // end and changed nothing.
    Subagent::track(list, start("f"), t0 + 20);
    Subagent::track(list, toolReturn(Kind::postToolUseFailure, "f"), t0 + 21);
    EXPECT_EQ(list[2].state, State::failed);
}

TEST(Subagent, stopByAgentTypeNeedsExactlyOneRunningMatch)
{
    std::vector<Subagent> list;
    Subagent::track(list, start("a", {{"subagent_type", "general-purpose"}}), t0);
    Subagent::track(list, start("b", {{"subagent_type", "general-purpose"}}), t0);
    Subagent::track(list, start("c", {{"subagent_type", "Explore"}}), t0);

    // Two general-purpose entries run, so the type does not tell which one stopped and neither is
    // ended.
    Subagent::track(list, subagentStop(std::nullopt, "general-purpose"), t0 + 1);
    EXPECT_EQ(list[0].state, State::running);
    EXPECT_EQ(list[1].state, State::running);

    Subagent::track(list, subagentStop(std::nullopt, "Explore"), t0 + 2);
    EXPECT_EQ(list[2].state, State::done);

    // Once "a" has returned, "b" is the only general-purpose entry still running, and the same
    // stop by type now ends it.
    Subagent::track(list, toolReturn(Kind::postToolUse, "a"), t0 + 3);
    Subagent::track(list, subagentStop(std::nullopt, "general-purpose"), t0 + 4);
    EXPECT_EQ(list[1].state, State::done);
    EXPECT_EQ(list[1].endedAt, t0 + 4);

    // An identifier that names no open subagent ends nothing, whatever the type says.
    std::vector<Subagent> other;
    Subagent::track(other, start("z", {{"subagent_type", "Explore"}}), t0);
    Subagent::track(other, subagentStop("unknown", "Explore"), t0 + 1);
    EXPECT_EQ(other[0].state, State::running);
    // With neither an id nor a type there is nothing to match, even though a single entry is
    // running.
    Subagent::track(other, subagentStop(std::nullopt, std::nullopt), t0 + 1);
    EXPECT_EQ(other[0].state, State::running);
}

// The starts here do not ask for the background; the return carries launchedInBackground and an
// agent id. Track must then set background, remember the agent id and leave the entry running,
// because the later stop bears that agent id and no tool use id.
TEST(Subagent, aCallThatReturnsInTheBackgroundRunsUntilTheStopOfItsAgent)
{
    const auto launched = [](const std::string& id, const std::string& agentID) {
        auto event = toolReturn(Kind::postToolUse, id);
        event.launchedInBackground = true;
        event.agentID = agentID;
        return event;
    };
    const auto stopOf = [](const std::string& agentID) {
        auto event = subagentStop(std::nullopt, "general-purpose");
        event.agentID = agentID;
        return event;
    };
    std::vector<Subagent> list;
    for (const char* id : {"a", "b", "c"}) Subagent::track(list, start(id, {{"subagent_type", "general-purpose"}}), t0);
    Subagent::track(list, launched("a", "agent-a"), t0 + 1);
    Subagent::track(list, launched("b", "agent-b"), t0 + 1);
    EXPECT_EQ(list[0].state, State::running);
    EXPECT_TRUE(list[0].background);
    EXPECT_EQ(list[0].agentID, "agent-a");

    // Three of one type run: the agent's id tells which one stopped.
    Subagent::track(list, stopOf("agent-b"), t0 + 5);
    EXPECT_EQ(list[1].state, State::done);
    EXPECT_EQ(list[0].state, State::running);
    EXPECT_EQ(list[2].state, State::running);

    // The stop of a subagent never seen starting ends none that is known to be another.
    Subagent::track(list, toolReturn(Kind::postToolUse, "c"), t0 + 6);
    // By now "a" is the only general-purpose entry running, so the type alone would pick it. Its
    // recorded id "agent-a" differs from "agent-x", which rules it out.
    Subagent::track(list, stopOf("agent-x"), t0 + 7);
    EXPECT_EQ(list[0].state, State::running);
    Subagent::track(list, stopOf("agent-a"), t0 + 8);
    EXPECT_EQ(list[0].state, State::done);
    EXPECT_EQ(list[0].endedAt, t0 + 8);
}

// The two limits act differently: beyond twenty finished entries the oldest is removed, while
// beyond fifty running ones the oldest stays in the list but turns stale.
TEST(Subagent, limitsKeepTwentyFinishedAndFiftyRunning)
{
    std::vector<Subagent> list;
    Subagent::track(list, start("keep", {{"run_in_background", "true"}}), t0);
    // Twenty-one entries finish, f0 to f20, so f0 is dropped. "keep" is older than them but still
    // running, does not count against the twenty, and stays first, which makes 21 in the list.
    for (int i = 0; i < 21; ++i) {
        const std::string id = "f" + std::to_string(i);
        Subagent::track(list, start(id), t0 + i);
        Subagent::track(list, toolReturn(Kind::postToolUse, id), t0 + i);
    }
    ASSERT_EQ(list.size(), 21u);
    EXPECT_EQ(list[0].id, "keep");
    EXPECT_EQ(list[1].id, "f1");
    EXPECT_EQ(list.back().id, "f20");

    std::vector<Subagent> running;
    // The start of r50 at t0 + 50 makes fifty-one running, so r0 becomes stale and takes that
    // moment as its end.
    for (int i = 0; i < 51; ++i) Subagent::track(running, start("r" + std::to_string(i)), t0 + i);
    EXPECT_EQ(running[0].state, State::stale);
    EXPECT_EQ(running[0].endedAt, t0 + 50);
    EXPECT_EQ(
        std::count_if(running.begin(), running.end(), [](const Subagent& s) { return s.state == State::running; }), 50);
}

TEST(Subagent, visibleShowsRunningFirstNewestFirst)
{
    // Start and end times disagree on purpose: mid-done ended last, at 7, but new-done started
    // last, at 4.
    const std::vector<Subagent> list = {
        subagent("old-done", State::done, 0, 5),   subagent("run-1", State::running, 1),
        subagent("new-done", State::failed, 4, 6), subagent("run-2", State::running, 3),
        subagent("mid-done", State::stale, 2, 7),
    };
    const auto visible = Subagent::visible(list);
    // Three places are given out: the running entries first, then the finished one with the latest
    // start. The other two are only counted as hidden.
    ASSERT_EQ(visible.shown.size(), 3u);
    EXPECT_EQ(visible.shown[0].id, "run-2");
    EXPECT_EQ(visible.shown[1].id, "run-1");
    EXPECT_EQ(visible.shown[2].id, "new-done");
    EXPECT_EQ(visible.hidden, 2u);
    EXPECT_EQ(Subagent::visible({}).hidden, 0u);
    EXPECT_EQ(Subagent::visible({list[0]}).shown.size(), 1u);
}

TEST(Subagent, durations)
{
    // Fractions are cut off, not rounded: 59.9 is still "59 s". Minutes and seconds get two digits
    // only after a larger unit, as in 61 = "1:01" and 36061 = "10:01:01".
    const std::pair<double, const char*> labels[] = {
        {0, "0 s"},      {59.9, "59 s"},    {60, "1:00"},      {61, "1:01"},
        {3599, "59:59"}, {3600, "1:00:00"}, {3661, "1:01:01"}, {36000 + 61, "10:01:01"},
    };
    for (const auto& [seconds, label] : labels) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(Subagent::durationLabel(seconds), label);
    }
    const Subagent running = subagent("r", State::running, 10);
    EXPECT_EQ(running.duration(t0 + 25), 15);
    // A clock reading before the start gives 0, not a negative duration.
    EXPECT_EQ(running.duration(t0), 0);
    // An ended entry is measured to its own end, 12 - 10 = 2, however late it is asked.
    EXPECT_EQ(subagent("d", State::done, 10, 12).duration(t0 + 100), 2);
    EXPECT_TRUE(Subagent::isSubagentTool("Task"));
    EXPECT_TRUE(Subagent::isSubagentTool("Agent"));
    EXPECT_FALSE(Subagent::isSubagentTool("agent"));
    EXPECT_FALSE(Subagent::isSubagentTool(std::nullopt));
}
