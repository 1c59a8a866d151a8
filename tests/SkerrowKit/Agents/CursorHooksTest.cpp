/*
 * Checks how Cursor's payloads become hook events and how our entry gets into and out of a hooks
 * file that the user shares with other tools. hookEvent converts a payload that names its own
 * hook, and gives ids that start with "cursor-". install and uninstall take the text of the file
 * and return the new text, throwing when its shape cannot be edited, while isInstalled and
 * isUpToDate answer false for such a file. The tests hold the edits to two rules: what the user
 * wrote survives, and installing twice equals installing once.
 */
#include "SkerrowKit/Agents/CursorHooks.h"

#include "SkerrowKit/Agents/ClaudeHookSettings.h"

#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

using namespace skerrow;
using nlohmann::json;

namespace {

const std::string helper = "/opt/brimlet/brimlet-hook";
// This is a shell line, so the path is quoted. The helper's error output is thrown away, and "||
// true" makes the line succeed even when the helper is missing or fails.
const json ourEntry = {{"command", "'/opt/brimlet/brimlet-hook' --cursor 2>/dev/null || true"}, {"timeout", 5}};

// There is no hook name to pass, because the payload carries it as hook_event_name. A refused
// payload comes back as JSON null.
json event(std::string_view payload)
{
    const auto bytes = CursorHooks::hookEvent(payload);
    return bytes ? json::parse(*bytes) : json();
}

// Turns the kind of exception into a text, so that a table can state it. An empty text means that
// the edit went through, and an exception of another type is left to fail the test.
template <typename Edit>
std::string failureOf(Edit edit)
{
    try {
        edit();
    } catch (CursorHooks::Failure) {
        return "foreign shape";
    } catch (ClaudeHookSettings::Failure) {
        return "not an object";
    } catch (const ClaudeHookSettings::ParseError&) {
        return "not JSON";
    }
    return "";
}

}  // namespace

TEST(CursorHooks, payloadsBecomeHookEventsOfCursorSessions)
{
    EXPECT_EQ(event(test::readFixture("Agents/cursor/sessionStart.json")),
              json({{"hook_event_name", "SessionStart"},
                    {"session_id", "cursor-668320d2-2fd8-4888-b33c-2a466fec86e7"},
                    {"cwd", "/home/dev/shop-api"}}));
    const json tool = event(test::readFixture("Agents/cursor/postToolUse.json"));
    EXPECT_EQ(tool["hook_event_name"], "PostToolUse");
    EXPECT_EQ(tool["session_id"], "cursor-668320d2-2fd8-4888-b33c-2a466fec86e7") << "from the conversation's id";
    EXPECT_EQ(tool["tool_name"], "Bash");
    EXPECT_EQ(tool["tool_input"], json({{"command", "npm test -- orders"}}));
    EXPECT_EQ(event(test::readFixture("Agents/cursor/stop.json"))["hook_event_name"], "Stop");
    EXPECT_TRUE(CursorHooks::isCursor("cursor-1"));

    for (const auto& [hook, kind] :
         std::vector<std::pair<std::string, std::string>>{{"sessionEnd", "SessionEnd"},
                                                          {"postToolUseFailure", "PostToolUseFailure"},
                                                          {"preCompact", "PreCompact"},
                                                          {"subagentStop", "SubagentStop"}}) {
        EXPECT_EQ(event(R"({"hook_event_name":")" + hook + R"(","session_id":"s"})")["hook_event_name"], kind);
    }
}

TEST(CursorHooks, idsFoldersAndToolsOfAPayload)
{
    // The fields are raw JSON text that follows the hook name in the payload. A null expected
    // object means no event at all, while a null member inside it means that this member must be
    // missing.
    struct Case {
        const char* name;
        std::string fields;
        json expected;  ///< the members to check; null: no event
    };
    // A session_id of the wrong type ends the matter, even with a usable conversation_id beside
    // it. For the folder, an empty cwd gives way to the first workspace root, and without a usable
    // root cwd is present but empty. Tool inputs are reduced to what suits the tool: a shell may
    // fall back to a path, but Read does not take a command.
    const Case cases[] = {
        {"id kept", R"("session_id":"ABC-123")", {{"session_id", "cursor-ABC-123"}}},
        {"an underscore refuses", R"("session_id":"a_b")", nullptr},
        {"a space refuses", R"("session_id":"a b")", nullptr},
        {"an accented letter refuses", R"("session_id":"é")", nullptr},
        {"empty refuses", R"("session_id":"")", nullptr},
        {"a number does not fall back", R"("session_id":7,"conversation_id":"c-1")", nullptr},
        {"no id at all", R"("cwd":"/w")", nullptr},
        {"a long id is cut to 80",
         R"("session_id":")" + std::string(100, 'a') + "\"",
         {{"session_id", "cursor-" + std::string(80, 'a')}}},
        {"the first workspace root",
         R"("session_id":"s","cwd":"","workspace_roots":["/w/a","/w/b"])",
         {{"cwd", "/w/a"}}},
        {"no roots", R"("session_id":"s","workspace_roots":[])", {{"cwd", ""}}},
        {"roots that are no texts", R"("session_id":"s","workspace_roots":[1])", {{"cwd", ""}}},
        {"shell with only a path",
         R"("session_id":"s","tool_name":"Shell","tool_input":{"path":"/w/x"})",
         {{"tool_name", "Bash"}, {"tool_input", {{"file_path", "/w/x"}}}}},
        {"delete",
         R"("session_id":"s","tool_name":"Delete","tool_input":{"file_path":"/w/x"})",
         {{"tool_name", "Edit"}, {"tool_input", {{"file_path", "/w/x"}}}}},
        {"read with only a command",
         R"("session_id":"s","tool_name":"Read","tool_input":{"command":"cat x"})",
         {{"tool_name", "Read"}, {"tool_input", nullptr}}},
        {"an input that is no object",
         R"("session_id":"s","tool_name":"Shell","tool_input":"ls")",
         {{"tool_name", "Bash"}, {"tool_input", nullptr}}},
        {"an unknown tool is cut to 60",
         R"("session_id":"s","tool_name":")" + std::string(70, 'T') + "\"",
         {{"tool_name", std::string(60, 'T')}}},
        {"a long path is cut to 500",
         R"("session_id":"s","tool_name":"Write","tool_input":{"file_path":")" + std::string(600, 'p') + "\"}",
         {{"tool_input", {{"file_path", std::string(500, 'p')}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses postToolUse, a hook whose events carry tool fields, so one table can
        // cover ids, folders and tools.
        const json converted = event(R"({"hook_event_name":"postToolUse",)" + c.fields + "}");
        if (c.expected.is_null()) {
            EXPECT_TRUE(converted.is_null());
            continue;
        }
        // Only the listed members are compared, so a case about the folder need not repeat the id
        // and the hook name.
        for (const auto& [key, value] : c.expected.items()) {
            EXPECT_EQ(converted.contains(key) ? converted[key] : json(), value) << key;
        }
    }
}

TEST(CursorHooks, onlyHandledHooksOfBoundedPayloadsConvert)
{
    std::string exactly(CursorHooks::maxPayload, ' ');
    const std::string stop = R"({"hook_event_name":"stop","session_id":"s"})";
    // The object replaces as many blanks as it is long, so the payload keeps the exact maximum
    // size and one more blank is enough to be refused.
    exactly.replace(0, stop.size(), stop);
    EXPECT_TRUE(CursorHooks::hookEvent(exactly));
    EXPECT_FALSE(CursorHooks::hookEvent(exactly + " "));
    // Hook names are matched by case: "stop" converts above, "Stop" does not. The last two
    // payloads fail earlier, one being JSON but no object, the other no JSON at all.
    for (const char* payload :
         {R"({"hook_event_name":"beforeSubmitPrompt","session_id":"s"})",
          R"({"hook_event_name":"Stop","session_id":"s"})", R"({"session_id":"s"})", "[]", "stop"}) {
        EXPECT_FALSE(CursorHooks::hookEvent(payload)) << payload;
    }
}

TEST(CursorHooks, installPutsOurEntryFirstAndKeepsEverythingElse)
{
    const std::string user = test::readFixture("Agents/cursor/hooks.json");
    const std::string installed = CursorHooks::install(user, helper);
    EXPECT_EQ(installed.back(), '\n');
    const json file = json::parse(installed);
    EXPECT_EQ(file["version"], 1);
    // The user's audit script keeps its place behind our entry and is not rewritten into our form.
    EXPECT_EQ(file["hooks"]["stop"], json::array({ourEntry, {{"command", "./hooks/audit.sh stop"}}}));
    // A hook we do not listen to comes through unchanged. It cannot be one of our events, since
    // those get our entry in front in the next check.
    EXPECT_EQ(file["hooks"]["beforeShellExecution"], json::parse(user)["hooks"]["beforeShellExecution"]);
    for (std::string_view name : CursorHooks::events) EXPECT_EQ(file["hooks"][std::string(name)][0], ourEntry) << name;
    EXPECT_TRUE(CursorHooks::isInstalled(installed));
    EXPECT_TRUE(CursorHooks::isUpToDate(installed, helper));
    EXPECT_EQ(CursorHooks::install(installed, helper), installed) << "installing twice changes nothing";

    // An old entry is recognised although its path differs from the new helper's. Otherwise "stop"
    // would hold three entries here: the old one, the new one and the audit script.
    const std::string moved = CursorHooks::install(installed, "/new/brimlet-hook");
    EXPECT_EQ(json::parse(moved)["hooks"]["stop"].size(), 2u) << "the old entry is replaced, not doubled";
    EXPECT_FALSE(CursorHooks::isUpToDate(moved, helper));
    EXPECT_TRUE(CursorHooks::isInstalled(moved));

    // Parsed values are compared, because the edit writes the file in its own layout and the
    // user's spacing need not survive.
    EXPECT_EQ(json::parse(CursorHooks::uninstall(installed)), json::parse(user));
    // A file in our own layout comes back byte for byte.
    const std::string canonical = CursorHooks::uninstall(user);
    // The canonical text came from uninstalling from a file without our entry, which changes its
    // layout and nothing else. From there a round trip must not move a single byte.
    EXPECT_EQ(CursorHooks::uninstall(CursorHooks::install(canonical, helper)), canonical);
}

TEST(CursorHooks, editsOfOddFiles)
{
    // An absent file, one with nothing but white space and an object without hooks are all valid
    // starting points. Version 1 is filled in where none is given, and an existing version 2 is
    // kept.
    const json fresh = json::parse(CursorHooks::install(std::nullopt, helper));
    EXPECT_EQ(fresh["version"], 1);
    EXPECT_EQ(fresh["hooks"].size(), CursorHooks::events.size());
    EXPECT_EQ(CursorHooks::preview(helper), CursorHooks::install(std::nullopt, helper));
    EXPECT_EQ(json::parse(CursorHooks::install(" \n\t", helper)), fresh);
    EXPECT_EQ(json::parse(CursorHooks::install(R"({"version":2})", helper))["version"], 2);

    // An emptied hook list goes; one of our events is filled again.
    const json emptied = json::parse(CursorHooks::install(R"({"hooks":{"afterFileEdit":[],"stop":[]}})", helper));
    // afterFileEdit is not one of our events, so its empty list is removed. "stop" is, so the
    // empty list there ends up with our entry as its sole member.
    EXPECT_FALSE(emptied["hooks"].contains("afterFileEdit"));
    EXPECT_EQ(emptied["hooks"]["stop"], json::array({ourEntry}));
    EXPECT_EQ(json::parse(CursorHooks::uninstall(R"({"hooks":{"stop":[]},"version":1})")), json({{"version", 1}}));

    // Uninstalling the last hooks removes the "hooks" member itself, so a file that began with
    // just a version returns to just that.
    const std::string onlyOurs = CursorHooks::install(R"({"version":1})", helper);
    EXPECT_EQ(json::parse(CursorHooks::uninstall(onlyOurs)), json({{"version", 1}}));

    // The same helper for another agent is not ours.
    const json gemini = {{"command", "'/opt/brimlet/brimlet-hook' --gemini 2>/dev/null || true"}};
    // The helper's path alone does not mark an entry as ours; the flag behind it has to be
    // --cursor. Uninstalling here must leave the other agent's entry in place.
    const std::string mixed = json({{"hooks", {{"stop", {gemini}}}}}).dump();
    EXPECT_FALSE(CursorHooks::isInstalled(mixed));
    EXPECT_EQ(json::parse(CursorHooks::uninstall(mixed))["hooks"]["stop"], json::array({gemini}));

    const std::string quoted = "/tmp/it's/brimlet-hook";
    // A single quote cannot stand inside single quotes in a shell. The text is closed, an escaped
    // quote is added and the text is opened again, which gives '\'' for each quote in the path.
    EXPECT_EQ(CursorHooks::command(quoted), "'/tmp/it'\\''s/brimlet-hook' --cursor 2>/dev/null || true");
    // Reading the first word back undoes the quoting, so the path of an installed entry can be
    // recovered from its command.
    EXPECT_EQ(ClaudeHookSettings::firstShellWord(CursorHooks::command(quoted)), quoted);
}

TEST(CursorHooks, filesOfAnotherShapeAreRefused)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool foreign;
        std::string failure;
    };
    // A foreign shape is valid JSON with an object at the top whose hooks are not lists of
    // objects. The last two files fail before that question arises, so hasForeignShape is false
    // for them and the edit throws the errors of ClaudeHookSettings.
    const Case cases[] = {
        {"hooks an array", R"({"hooks":[]})", true, "foreign shape"},
        {"a hook an object", R"({"hooks":{"stop":{"command":"x"}}})", true, "foreign shape"},
        {"a hook list of texts", R"({"hooks":{"stop":["x"]}})", true, "foreign shape"},
        {"a top-level array", "[]", false, "not an object"},
        {"not JSON", "{\"hooks\":", false, "not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CursorHooks::hasForeignShape(c.bytes), c.foreign);
        EXPECT_EQ(failureOf([&] { CursorHooks::install(c.bytes, helper); }), c.failure);
        EXPECT_EQ(failureOf([&] { CursorHooks::uninstall(c.bytes); }), c.failure);
        // The questions do not throw where the edits do, so a caller may ask about the state of a
        // file before knowing whether it can be read.
        EXPECT_FALSE(CursorHooks::isInstalled(c.bytes));
        EXPECT_FALSE(CursorHooks::isUpToDate(c.bytes, helper));
    }
    EXPECT_FALSE(CursorHooks::hasForeignShape(std::nullopt));
    EXPECT_FALSE(CursorHooks::hasForeignShape(R"({"hooks":{"stop":[]}})")) << "an empty list is a list of objects";
}
