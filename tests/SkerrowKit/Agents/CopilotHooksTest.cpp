/*
 * Checks both halves of the Copilot integration: the hook file that makes Copilot run the helper,
 * and the conversion of what Copilot then passes in. configFile writes the file; isOurs asks
 * whether its hooks belong to the helper, and isUpToDate whether it also matches what would be
 * written for a given helper path. hookEvent takes a hook name and a payload and returns JSON in
 * the shape AgentHookEvent::parse reads, with session ids that start with "copilot-". A captured
 * run goes down that whole path into a SessionBoard, to see that a subagent stays inside its
 * parent's session.
 */
#include "SkerrowKit/Agents/CopilotHooks.h"
#include "SkerrowKit/Agents/SessionBoard.h"

#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

using namespace skerrow;
using nlohmann::json;

namespace {

const std::string helper = "/opt/brimlet/brimlet-hook";

// A refused payload comes back as JSON null. Indexing a null json value yields null again, so a
// test that expects a member fails on the comparison instead of throwing.
json event(std::string_view name, std::string_view payload)
{
    const auto bytes = CopilotHooks::hookEvent(name, payload);
    return bytes ? json::parse(*bytes) : json();
}

}  // namespace

TEST(CopilotHooks, theFileRunsTheHelperForEveryEvent)
{
    const std::string file = CopilotHooks::configFile(helper);
    // The file ends at its last brace, without a newline. The byte matters only for the text on
    // disk, since the checks below compare parsed JSON.
    EXPECT_NE(file.back(), '\n');
    const json parsed = json::parse(file);
    EXPECT_EQ(parsed["version"], 1);
    // The equal count works together with the lookups in the loop: with distinct names, each one
    // found and the sizes alike, the file can hold no hook beyond the list.
    ASSERT_EQ(parsed["hooks"].size(), CopilotHooks::events.size());
    for (std::string_view name : CopilotHooks::events) {
        SCOPED_TRACE(name);
        // The whole array is compared, so each event has exactly one entry with exactly these five
        // members. The braces after "args" make a list of two texts, because neither element is
        // itself a pair, while the double braces after "env" make an object.
        EXPECT_EQ(parsed["hooks"][std::string(name)], json::array({{
                                                          {"args", {"--copilot", name}},
                                                          {"env", {{"BRIMLET_HOOK", "1"}}},
                                                          {"exec", helper},
                                                          {"timeoutSec", 5},
                                                          {"type", "command"},
                                                      }}));
    }
    EXPECT_TRUE(std::is_sorted(CopilotHooks::events.begin(), CopilotHooks::events.end()));
    EXPECT_TRUE(CopilotHooks::isOurs(file));
    EXPECT_TRUE(CopilotHooks::isUpToDate(file, helper));
    // Ownership does not depend on the folder of the helper, but being current does. A helper that
    // moved from /elsewhere to /opt/brimlet therefore leaves a file that is still recognised as
    // ours and yet counts as outdated.
    EXPECT_TRUE(CopilotHooks::isOurs(CopilotHooks::configFile("/elsewhere/brimlet-hook")));
    EXPECT_FALSE(CopilotHooks::isUpToDate(CopilotHooks::configFile("/elsewhere/brimlet-hook"), helper));
    // The same JSON in another layout is still current.
    EXPECT_TRUE(CopilotHooks::isUpToDate(parsed.dump(), helper));
}

TEST(CopilotHooks, onlyAFileOfOurHooksIsOurs)
{
    const json ours = json::parse(CopilotHooks::configFile(helper));
    // Each case edits a fresh copy of the valid file, so it differs from it in one point and no
    // case sees the change of another.
    const auto edited = [&](const std::function<void(json&)>& change) {
        json copy = ours;
        change(copy);
        return std::optional<std::string>(copy.dump());
    };
    // The bytes are optional because an absent file is a case of its own, apart from a file with
    // bad content.
    struct Case {
        const char* name;
        std::optional<std::string> bytes;
        bool ours;
    };
    // One hook that fails the test makes the whole file foreign: the marker must be the text "1"
    // and not a number, "--copilot" must come first, the program must be the helper, and no other
    // entry may share the list. An empty list or an empty hooks object proves nothing and is
    // foreign too. The last two rows show what may differ: a missing event or another timeout
    // still leaves the file ours.
    const Case cases[] = {
        {"absent", std::nullopt, false},
        {"not JSON", "{", false},
        {"an array", "[]", false},
        {"no hooks", R"({"version":1})", false},
        {"empty hooks", R"({"version":1,"hooks":{}})", false},
        {"an empty hook list", edited([](json& j) { j["hooks"]["agentStop"] = json::array(); }), false},
        {"marker missing", edited([](json& j) { j["hooks"]["agentStop"][0]["env"].erase("BRIMLET_HOOK"); }), false},
        {"marker a number", edited([](json& j) { j["hooks"]["agentStop"][0]["env"]["BRIMLET_HOOK"] = 1; }), false},
        {"another flag first", edited([](json& j) { j["hooks"]["agentStop"][0]["args"][0] = "--cursor"; }), false},
        {"another program", edited([](json& j) { j["hooks"]["agentStop"][0]["exec"] = "/usr/bin/notify"; }), false},
        {"a hook of another tool beside ours", edited([](json& j) {
             // The list is an array, so the braces are appended as one new object. It stands
             // behind our own entry, which shows that isOurs looks past the first element.
             j["hooks"]["agentStop"].push_back({{"type", "command"}, {"exec", "/usr/bin/x"}});
         }),
         false},
        {"an older event list", edited([](json& j) { j["hooks"].erase("preCompact"); }), true},
        {"another timeout", edited([](json& j) { j["hooks"]["agentStop"][0]["timeoutSec"] = 30; }), true},
    };
    // None of these files is current, including the two that are ours. Those two are the state in
    // which a file may be recognised but no longer matches what configFile writes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CopilotHooks::isOurs(c.bytes), c.ours);
        EXPECT_FALSE(CopilotHooks::isUpToDate(c.bytes, helper));
    }
}

TEST(CopilotHooks, payloadsBecomeHookEventsOfCopilotSessions)
{
    // Comparing the whole object also proves that nothing but these three members is passed on
    // from a sessionStart payload.
    EXPECT_EQ(event("sessionStart", test::readFixture("Agents/copilot/sessionStart.json")),
              json({{"hook_event_name", "SessionStart"},
                    {"session_id", "copilot-5f2c9a1e-7b4d-4e8a-9c21-0d3f6b8a1e77"},
                    {"cwd", "/home/dev/shop-api"}}));
    const json tool = event("preToolUse", test::readFixture("Agents/copilot/preToolUse.json"));
    EXPECT_EQ(tool["hook_event_name"], "PreToolUse");
    EXPECT_EQ(tool["tool_name"], "Bash");
    EXPECT_EQ(tool["tool_input"], json({{"command", "npm test -- orders"}}));
    EXPECT_EQ(event("notification", test::readFixture("Agents/copilot/notification.json"))["message"],
              "Copilot is waiting for your input");

    // Not each name is the Copilot name with a capital: userPromptSubmitted loses its ending and
    // agentStop becomes plain Stop, so the mapping has to be a table and not a rule.
    const std::pair<const char*, const char*> kinds[] = {
        {"sessionEnd", "SessionEnd"},     {"userPromptSubmitted", "UserPromptSubmit"},  {"agentStop", "Stop"},
        {"postToolUse", "PostToolUse"},   {"postToolUseFailure", "PostToolUseFailure"}, {"preCompact", "PreCompact"},
        {"subagentStop", "SubagentStop"},
    };
    for (const auto& [name, kind] : kinds) {
        EXPECT_EQ(event(name, R"({"sessionId":"s-1"})")["hook_event_name"], kind) << name;
    }
    EXPECT_TRUE(CopilotHooks::isCopilot("copilot-s-1"));
}

TEST(CopilotHooks, toolInputsFollowTheToolAndItsArguments)
{
    // The fields are raw JSON text, spliced into a payload after the session id. A null toolInput
    // means that the converted event must carry no tool_input.
    struct Case {
        const char* name;
        std::string fields;
        json toolName;
        json toolInput;
    };
    // The tool's name decides which argument counts. A shell uses its command and falls back to a
    // path, the file tools use a path, and a command given to grep is dropped. toolArgs may be an
    // object or a text that holds one; "ls -la" is not JSON, so the event keeps its tool but gets
    // no input. The key "path" is tried before "file_path" and wins by being there, so the number
    // 1 in it hides a good file_path.
    const Case cases[] = {
        {"shell with JSON text",
         R"("toolName":"shell","toolArgs":"{\"command\":\"ls\"}")",
         "Bash",
         {{"command", "ls"}}},
        {"shell with an object", R"("toolName":"shell","toolArgs":{"command":"ls"})", "Bash", {{"command", "ls"}}},
        {"bash with only a path", R"("toolName":"bash","toolArgs":{"path":"/w/a"})", "Bash", {{"file_path", "/w/a"}}},
        {"view", R"("toolName":"view","toolArgs":{"path":"/w/a.ts"})", "Read", {{"file_path", "/w/a.ts"}}},
        {"create", R"("toolName":"create","toolArgs":{"file_path":"/w/b.ts"})", "Write", {{"file_path", "/w/b.ts"}}},
        {"a path of another type hides file_path", R"("toolName":"edit","toolArgs":{"path":1,"file_path":"/w/c"})",
         "Edit", nullptr},
        {"a command of a tool that is no shell", R"("toolName":"grep","toolArgs":{"command":"x"})", "Grep", nullptr},
        {"a task",
         R"("toolName":"task","toolArgs":{"description":"probe","agent_type":"task"})",
         "Task",
         {{"description", "probe"}, {"subagent_type", "task"}}},
        {"arguments that are no object", R"("toolName":"bash","toolArgs":"ls -la")", "Bash", nullptr},
        {"an unknown tool keeps its name, cut to 60",
         R"("toolName":")" + std::string(70, 't') + R"(","toolArgs":{"path":"/w/d"})",
         std::string(60, 't'),
         {{"file_path", "/w/d"}}},
        {"a long command is cut to 500",
         R"("toolName":"bash","toolArgs":{"command":")" + std::string(600, 'c') + "\"}",
         "Bash",
         {{"command", std::string(500, 'c')}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json converted = event("postToolUse", R"({"sessionId":"s-1",)" + c.fields + "}");
        EXPECT_EQ(converted["tool_name"], c.toolName);
        // Asking contains first keeps the lookup from adding the missing member, and makes an
        // absent input equal to the null of the table.
        EXPECT_EQ(converted.contains("tool_input") ? converted["tool_input"] : json(), c.toolInput);
    }
    EXPECT_FALSE(event("agentStop", R"({"sessionId":"s-1","message":"m"})").contains("message"))
        << "a message only for notifications";
    // The message is shortened and not refused: 400 letters go in, the first 300 come out.
    EXPECT_EQ(event("notification", R"({"sessionId":"s-1","message":")" + std::string(400, 'm') + "\"}")["message"],
              std::string(300, 'm'));
}

// The real Copilot's run with a subagent, as captured, in the order it ran its hooks.
TEST(CopilotHooks, aSubagentShowsUnderItsParentAndEndsWithIt)
{
    // The board is to show this one id from the first converted step to the end, even while hooks
    // of the subagent arrive.
    const std::string parent = "copilot-989d07d3-48fa-4c32-96d9-eb714e467bc7";
    // The order matters, since each step is applied to the board the earlier ones left. The steps
    // from userPromptSubmitted.in-subagent to subagentStop.in-subagent lie between the parent's
    // preToolUse and its postToolUse.
    const struct {
        const char* hook;
        const char* fixture;
    } run[] = {
        {"sessionStart", "sessionStart.subagent"},
        {"userPromptSubmitted", "userPromptSubmitted.subagent"},
        {"preToolUse", "preToolUse.subagent"},
        {"userPromptSubmitted", "userPromptSubmitted.in-subagent.subagent"},
        {"preToolUse", "preToolUse.in-subagent.subagent"},
        {"postToolUse", "postToolUse.in-subagent.subagent"},
        {"agentStop", "agentStop.in-subagent.subagent"},
        {"subagentStop", "subagentStop.in-subagent.subagent"},
        {"postToolUse", "postToolUse.subagent"},
        {"agentStop", "agentStop.subagent"},
        {"sessionEnd", "sessionEnd.subagent"},
    };
    SessionBoard board;
    Date now{1'800'000'000};
    for (const auto& step : run) {
        SCOPED_TRACE(step.fixture);
        const auto bytes = CopilotHooks::hookEvent(
            step.hook, test::readFixture(std::string("other-agents/copilot/events/") + step.fixture + ".json"));
        // A hook may convert to nothing. It then leaves board and clock as they were, and the
        // checks below are skipped for that step.
        if (!bytes) continue;
        const auto event = AgentHookEvent::parse(*bytes);
        ASSERT_TRUE(event);
        board.apply(*event, now += 1);
        // With no session on the board there is nothing to look at, and begin() must not be
        // dereferenced. The check after the loop still catches a session that was left over.
        if (board.sessions().empty()) continue;
        ASSERT_EQ(board.sessions().size(), 1u) << "the subagent made a session of its own";
        const AgentSession& session = board.sessions().begin()->second;
        EXPECT_EQ(session.id, parent);
        // The fixture names are char pointers, so comparing them through string_view compares the
        // letters and not the addresses.
        if (std::string_view(step.fixture) == "preToolUse.in-subagent.subagent") {
            ASSERT_EQ(session.subagents.size(), 1u);
            EXPECT_EQ(session.subagents[0].state, Subagent::State::running);
            EXPECT_EQ(session.subagents[0].summary, "probe");
            EXPECT_EQ(session.state, AgentState::working);
        }
        if (std::string_view(step.fixture) == "subagentStop.in-subagent.subagent") {
            EXPECT_EQ(session.state, AgentState::working) << "the subagent's end is not its parent's";
        }
        // The parent's own postToolUse closes the subagent. It stays in the list in another state
        // than running, so its entry is not lost while the parent works on.
        if (std::string_view(step.fixture) == "postToolUse.subagent") {
            ASSERT_EQ(session.subagents.size(), 1u);
            EXPECT_NE(session.subagents[0].state, Subagent::State::running);
        }
    }
    EXPECT_TRUE(board.sessions().empty()) << "the subagent ends with its parent";
}

TEST(CopilotHooks, payloadsWithoutAUsableSessionAreIgnored)
{
    // The payload is filled with blanks to the exact limit and its first 17 characters are
    // replaced by a JSON object of the same 17, so the length stays put. Blanks after a JSON value
    // are legal, which leaves the size alone to decide between this and the one byte more.
    std::string exactly(CopilotHooks::maxPayload, ' ');
    exactly.replace(0, 17, R"({"sessionId":"a"})");
    struct Case {
        const char* name;
        std::string hook;
        std::string payload;
        bool converted;
    };
    // An id with a character outside the accepted set is refused whole and not cleaned, so "a_b"
    // does not turn into "ab" and cannot meet another session's id. A number is not turned into
    // text either.
    const Case cases[] = {
        {"8 MiB exactly", "agentStop", exactly, true},
        {"one byte more", "agentStop", exactly + " ", false},
        {"an unknown hook", "errorOccurred", R"({"sessionId":"a"})", false},
        {"no hook name", "", R"({"sessionId":"a"})", false},
        {"not JSON", "agentStop", "sessionId=a", false},
        {"an array", "agentStop", R"([{"sessionId":"a"}])", false},
        {"no session id", "agentStop", R"({"cwd":"/w"})", false},
        {"a number", "agentStop", R"({"sessionId":7})", false},
        {"empty", "agentStop", R"({"sessionId":""})", false},
        {"an underscore", "agentStop", R"({"sessionId":"a_b"})", false},
        {"a dot", "agentStop", R"({"sessionId":"a.b"})", false},
        {"a non-ASCII letter", "agentStop", R"({"sessionId":"sessão"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CopilotHooks::hookEvent(c.hook, c.payload).has_value(), c.converted);
    }
    // The cut counts the id without its prefix: of 100 letters 80 remain, and with the 8
    // characters of "copilot-" the result is 88 long.
    EXPECT_EQ(event("agentStop", R"({"sessionId":")" + std::string(100, 'a') + "\"}")["session_id"],
              "copilot-" + std::string(80, 'a'));
}
