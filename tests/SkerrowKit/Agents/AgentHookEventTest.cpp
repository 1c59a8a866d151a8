/*
 * Feeds hook messages, some recorded as fixtures and some written here as short JSON strings, to
 * AgentHookEvent::parse and compares the event that comes out. The bytes must read as a JSON
 * object with a known hook_event_name and an acceptable session_id, or there is no event at all.
 * Past that point an optional key with an unusable value is dropped and the event survives. The
 * tool input stays in the event as JSON, and toolInputText and toolInputJSON read from it later,
 * the latter in the same layout the static json function is tested for.
 */
#include "SkerrowKit/Agents/AgentHookEvent.h"

#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>

using namespace skerrow;
using Kind = AgentHookEvent::Kind;

namespace {

// Builds the expected value for whole-event comparisons: with nothing but these two members set, a
// member that parse fills by mistake shows up as a difference without being named in the test.
AgentHookEvent bare(Kind kind, std::string sessionID)
{
    AgentHookEvent event;
    event.kind = kind;
    event.sessionID = std::move(sessionID);
    return event;
}

}  // namespace

TEST(AgentHookEvent, kindRawValuesRoundTripAndKeepTheirCase)
{
    // Walking allKinds covers a newly listed kind without an edit here. It also catches two kinds
    // sharing one raw value, since the way back could return just one of them.
    for (Kind kind : AgentHookEvent::allKinds) {
        EXPECT_EQ(AgentHookEvent::kindFromRawValue(AgentHookEvent::rawValue(kind)), kind);
    }
    EXPECT_EQ(AgentHookEvent::rawValue(Kind::postToolUseFailure), "PostToolUseFailure");
    EXPECT_EQ(AgentHookEvent::rawValue(Kind::permissionRequest), "PermissionRequest");
    EXPECT_EQ(AgentHookEvent::rawValue(Kind::stopFailure), "StopFailure");
    // The match is exact: a change of case or a trailing space is enough to refuse. The last two
    // are well-formed names that are simply not among the known kinds.
    for (const char* raw : {"stop", "STOP", "Stop ", "", "PostToolBatch", "SubagentStart"}) {
        SCOPED_TRACE(raw);
        EXPECT_FALSE(AgentHookEvent::kindFromRawValue(raw));
    }
}

TEST(AgentHookEvent, smallestEventLeavesEverythingElseEmpty)
{
    const auto event = AgentHookEvent::parse(R"({"hook_event_name":"Stop","session_id":"s1"})");
    ASSERT_TRUE(event);
    EXPECT_EQ(*event, bare(Kind::stop, "s1"));
}

TEST(AgentHookEvent, realPermissionRequestOfBash)
{
    // The recorded payload is parsed and dumped again so that the three skerrow_ keys can be set
    // at the top level, next to the recorded ones, before the event is read.
    auto bytes = nlohmann::json::parse(
        test::readFixture("claude-code/events/PermissionRequest/i_manual_nothing.Bash.json"));
    bytes["skerrow_terminal"] = "com.apple.Terminal";
    bytes["skerrow_tty"] = "/dev/pts/3";
    bytes["skerrow_entrypoint"] = "cli";
    const auto event = AgentHookEvent::parse(bytes.dump());
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, Kind::permissionRequest);
    EXPECT_EQ(event->sessionID, "33a08955-68d6-40f5-8703-86bfbb713c5d");
    EXPECT_EQ(event->cwd, "/home/dev/shop-api");
    EXPECT_EQ(event->toolName, "Bash");
    EXPECT_EQ(event->toolInputText("command"), "ls -la");
    EXPECT_EQ(event->toolInputText("description"), "Lista");
    // Two-space indentation with the keys in sorted order is the exact text expected, so a change
    // of layout breaks this line even if the data is the same.
    EXPECT_EQ(event->toolInputJSON(), "{\n  \"command\": \"ls -la\",\n  \"description\": \"Lista\"\n}");
    EXPECT_EQ(event->terminalAppID, "com.apple.Terminal");
    EXPECT_EQ(event->tty, "/dev/pts/3");
    EXPECT_EQ(event->entrypoint, "cli");
    EXPECT_EQ(event->permissionMode, "default");
    EXPECT_FALSE(event->toolUseID);
    EXPECT_FALSE(event->prompt);
}

TEST(AgentHookEvent, everyRealPayloadOfAKnownKindParsesAndUnknownKindsAreIgnored)
{
    namespace fs = std::filesystem;
    // Counts the payloads that really reached the checks. Without the final comparison the test
    // would also pass on a directory that is empty or holds nothing but unknown kinds.
    int known = 0;
    for (const auto& entry : fs::recursive_directory_iterator(test::fixturePath("claude-code/events"))) {
        // The index is not a payload, and its parent folder would not name a kind either.
        if (!entry.is_regular_file() || entry.path().filename() == "index.json") continue;
        // The parent folder names the expected kind, so PermissionRequest/x.json must parse as
        // permissionRequest, and a folder that kindFromRawValue refuses must hold messages that
        // parse refuses too.
        const std::string folder = entry.path().parent_path().filename().string();
        SCOPED_TRACE(entry.path().string());
        const auto event = AgentHookEvent::parse(test::readFile(entry.path()));
        const auto kind = AgentHookEvent::kindFromRawValue(folder);
        if (kind) {
            // ASSERT leaves the test at once, which protects the dereferences below; the remaining
            // files then go unchecked in that run.
            ASSERT_TRUE(event);
            EXPECT_EQ(event->kind, *kind);
            EXPECT_EQ(event->cwd, "/home/dev/shop-api");
            ++known;
        } else {
            EXPECT_FALSE(event);
        }
    }
    EXPECT_GT(known, 50);
}

TEST(AgentHookEvent, messagesThatAreNoEvent)
{
    // The two invalid UTF-8 cases are ordinary literals because a raw string would keep \xff as
    // four characters. The byte 0xff never occurs in UTF-8, and 0xc3 opens a two-byte sequence
    // that is not finished. The value 1e400 exceeds a double, whose maximum is about 1.8e308, and
    // spoils the message although nothing reads the key x. The last case reaches 601 levels: 600
    // arrays plus the message object.
    const std::pair<const char*, std::string> cases[] = {
        {"kind in lower case", R"({"hook_event_name":"stop","session_id":"s1"})"},
        {"unknown kind", R"({"hook_event_name":"PostToolBatch","session_id":"s1"})"},
        {"kind is a number", R"({"hook_event_name":6,"session_id":"s1"})"},
        {"no kind", R"({"session_id":"s1"})"},
        {"empty session id", R"({"hook_event_name":"Stop","session_id":""})"},
        {"numeric session id", R"({"hook_event_name":"Stop","session_id":12})"},
        {"no session id", R"({"hook_event_name":"Stop"})"},
        {"remote bridge id", R"({"hook_event_name":"Stop","session_id":"vps:abc"})"},
        {"top-level array", R"([{"hook_event_name":"Stop","session_id":"s1"}])"},
        {"top-level string", R"("Stop")"},
        {"not JSON", "hook_event_name=Stop"},
        {"empty", ""},
        {"invalid UTF-8 in a value", "{\"hook_event_name\":\"Stop\",\"session_id\":\"s\xff\"}"},
        {"invalid UTF-8 outside strings", "{\"hook_event_name\":\"Stop\",\"session_id\":\"s1\"}\xc3"},
        {"cut short", R"({"hook_event_name":"Stop","session_id":"s1")"},
        {"number out of range", R"({"hook_event_name":"Stop","session_id":"s1","x":1e400})"},
        {"nested too deeply", R"({"hook_event_name":"Stop","session_id":"s1","tool_input":)" + std::string(600, '[') +
                                  std::string(600, ']') + "}"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Broken bytes must come back as an empty result; an exception escaping from parse would
        // fail the test as well.
        EXPECT_FALSE(AgentHookEvent::parse(bytes));
    }
}

TEST(AgentHookEvent, nestingUpToTheReadersLimitIsAccepted)
{
    // The message object itself is one level; brackets inside strings do not count.
    const std::string input = std::string(511, '[') + "\"[[[{{{\"" + std::string(511, ']');
    // The 511 arrays and the message object make 512 levels. Were the six brackets inside the
    // string counted too, the depth would be 518.
    const auto event = AgentHookEvent::parse(R"({"hook_event_name":"Stop","session_id":"s1","tool_input":)" + input +
                                             "}");
    ASSERT_TRUE(event);
    EXPECT_FALSE(event->toolInputJSON().empty());
}

TEST(AgentHookEvent, realSubagentEventsCarryTheAgentsIdAndABackgroundLaunch)
{
    struct Case {
        const char* fixture;
        Kind kind;
        std::optional<std::string> agentID;
        bool launchedInBackground;
    };
    // The first two rows are the same kind of event and both carry an agent id, so neither of
    // these tells a background launch from a foreground one. The SubagentStop row has the same id
    // as the background launch, which lets the two events be matched.
    const Case cases[] = {
        {"PostToolUse/i_manual_subagent.Agent.json", Kind::postToolUse, "a5b6751e16cf37690", true},
        {"PostToolUse/p_subagent.Agent.json", Kind::postToolUse, "a3d1b7642a7dee8f8", false},
        {"PostToolUse/p_list.Bash.json", Kind::postToolUse, std::nullopt, false},
        {"SubagentStop/i_manual_subagent.agent_type-general-purpose.json", Kind::subagentStop, "a5b6751e16cf37690",
         false},
        {"StopFailure/i_apierror.authentication_failed.json", Kind::stopFailure, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const auto event = AgentHookEvent::parse(test::readFixture(std::string("claude-code/events/") + c.fixture));
        ASSERT_TRUE(event);
        EXPECT_EQ(event->kind, c.kind);
        EXPECT_EQ(event->agentID, c.agentID);
        EXPECT_EQ(event->launchedInBackground, c.launchedInBackground);
    }
    // The status text alone marks a background launch, with neither isAsync nor an agent id beside
    // it.
    const auto onlyStatus = AgentHookEvent::parse(
        R"({"hook_event_name":"PostToolUse","session_id":"s1","tool_response":{"status":"async_launched"}})");
    ASSERT_TRUE(onlyStatus);
    EXPECT_TRUE(onlyStatus->launchedInBackground);
}

TEST(AgentHookEvent, optionalKeysOfTheWrongTypeCountAsAbsent)
{
    // Unlike the kind and the session id, these keys may have the wrong type without costing the
    // event. The string "true" in isAsync is not the boolean, so launchedInBackground stays false
    // and the result equals the bare event.
    const auto event = AgentHookEvent::parse(R"({"hook_event_name":"Notification","session_id":"s1","cwd":7,
        "tool_name":["Bash"],"message":null,"skerrow_terminal":1,"skerrow_tty":true,"skerrow_entrypoint":{},
        "tool_use_id":2,"agent_type":false,"permission_mode":3,"notification_type":[],"agent_id":4,
        "tool_response":{"isAsync":"true","status":1,"agentId":5}})");
    ASSERT_TRUE(event);
    EXPECT_EQ(*event, bare(Kind::notification, "s1"));
}

TEST(AgentHookEvent, toolInputIsHeldOnceAndReadsItsTexts)
{
    struct Case {
        const char* name;
        const char* input;
        /// The members that read as text; every other member reads as nothing.
        std::map<std::string, std::string> texts;
        // The expected text, left empty for a scalar input; the test then also expects toolInput
        // to be null.
        std::string json;
    };
    // The first case shows that the order of the message is not kept: run_in_background comes
    // before timeout in the output because nlohmann::json sorts object keys by default.
    const Case cases[] = {
        {"command, timeout and background",
         R"({"command":"npm test","timeout":120000,"run_in_background":true})",
         {{"command", "npm test"}},
         "{\n  \"command\": \"npm test\",\n  \"run_in_background\": true,\n  \"timeout\": 120000\n}"},
        {"background false", R"({"run_in_background":false})", {}, "{\n  \"run_in_background\": false\n}"},
        {"another boolean", R"({"replace_all":true})", {}, "{\n  \"replace_all\": true\n}"},
        {"nested values are not flattened",
         R"({"edits":[{"old_string":"a"}],"n":null})",
         {},
         "{\n  \"edits\": [\n    {\n      \"old_string\": \"a\"\n    }\n  ],\n  \"n\": null\n}"},
        {"a string", R"("ls")", {}, ""},
        {"a number", "3", {}, ""},
        {"null", "null", {}, ""},
        {"an array", R"(["a",1])", {}, "[\n  \"a\",\n  1\n]"},
        {"an empty object", "{}", {}, "{}"},
        {"slashes stay unescaped",
         R"({"file_path":"/home/dev/a.ts"})",
         {{"file_path", "/home/dev/a.ts"}},
         "{\n  \"file_path\": \"/home/dev/a.ts\"\n}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The input is spliced in unquoted, so each case must itself be valid JSON; a plain string
        // needs its own quotes, as in "ls" above.
        const auto event = AgentHookEvent::parse(std::string(R"({"hook_event_name":"PreToolUse","session_id":"s",)") +
                                                 R"("tool_input":)" + c.input + "}");
        ASSERT_TRUE(event);
        const nlohmann::json parsed = nlohmann::json::parse(c.input);
        // Held once: the value its readers take is the input the text is written from, and there is none where
        // there is no text.
        EXPECT_EQ(event->toolInput, c.json.empty() ? nlohmann::json() : parsed);
        EXPECT_EQ(event->toolInputJSON(), c.json);
        // For an array, items() would hand out the indexes as keys, which are not member names to
        // look up.
        if (!parsed.is_object()) continue;
        for (const auto& [key, value] : parsed.items()) {
            SCOPED_TRACE(key);
            const auto text = c.texts.find(key);
            // Members missing from texts must read as nothing: for the first case command gives
            // "npm test", while the number 120000 under timeout gives nullopt.
            EXPECT_EQ(event->toolInputText(key),
                      text == c.texts.end() ? std::nullopt : std::optional<std::string_view>(text->second));
        }
    }
    // A missing tool_input ends up like a null one, and asking it for a member is allowed and
    // gives nullopt.
    const auto without = AgentHookEvent::parse(R"({"hook_event_name":"PreToolUse","session_id":"s"})");
    ASSERT_TRUE(without);
    EXPECT_TRUE(without->toolInput.is_null());
    EXPECT_EQ(without->toolInputJSON(), "");
    EXPECT_EQ(without->toolInputText("command"), std::nullopt);
}

TEST(AgentHookEvent, promptBelongsToUserPromptSubmitOnly)
{
    for (const char* kind : {"UserPromptSubmit", "Stop", "PreToolUse"}) {
        SCOPED_TRACE(kind);
        // In these raw strings \n is a JSON escape of two characters. Parsing turns it into the
        // real line break that the expected prompt has.
        const auto event = AgentHookEvent::parse(std::string(R"({"hook_event_name":")") + kind +
                                                 R"(","session_id":"s","prompt":"fix it\nplease"})");
        ASSERT_TRUE(event);
        EXPECT_EQ(event->prompt,
                  event->kind == Kind::userPromptSubmit ? std::optional<std::string>("fix it\nplease") : std::nullopt);
    }
}

TEST(AgentHookEvent, refusedDeviceIsDroppedButTheEventStays)
{
    // The last value starts like a real device and goes on with a quote and a semicolon, so it
    // must be judged to its end, not by its prefix.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"/dev/ttys004", "/dev/ttys004"},
        {"/dev/pts/12", "/dev/pts/12"},
        {"ttys004", std::nullopt},
        {"/dev/tty-1", std::nullopt},
        {"/dev/ttys0\"; do shell script \"x", std::nullopt},
    };
    for (const auto& [tty, kept] : cases) {
        SCOPED_TRACE(tty);
        // Building the message as a JSON object lets dump escape the quote in the last value.
        // Spliced into a string it would break the JSON, and parse would refuse the event for
        // another reason.
        nlohmann::json message = {{"hook_event_name", "Stop"}, {"session_id", "s"}, {"skerrow_tty", tty}};
        const auto event = AgentHookEvent::parse(message.dump());
        ASSERT_TRUE(event);
        EXPECT_EQ(event->tty, kept);
    }
}

TEST(AgentHookEvent, jsonWritesOnlyArraysAndObjectsOfFiniteNumbers)
{
    EXPECT_EQ(AgentHookEvent::json(nlohmann::json::object({{"b", 1}, {"a", "x/y"}})),
              "{\n  \"a\": \"x/y\",\n  \"b\": 1\n}");
    EXPECT_EQ(AgentHookEvent::json(nlohmann::json::array()), "[]");
    EXPECT_EQ(AgentHookEvent::json("text"), "");
    EXPECT_EQ(AgentHookEvent::json(2.5), "");
    EXPECT_EQ(AgentHookEvent::json(nullptr), "");
    // One non-finite number empties the whole text, even one level down as in the next line. A
    // plain nlohmann dump would write null in its place.
    EXPECT_EQ(AgentHookEvent::json(nlohmann::json::array({1, std::nan("")})), "");
    EXPECT_EQ(AgentHookEvent::json(nlohmann::json::object({{"x", {{"y", HUGE_VAL}}}})), "");
}
