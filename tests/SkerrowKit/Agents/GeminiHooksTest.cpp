/*
 * Checks how Gemini hook payloads become hook events and how the settings file that makes Gemini
 * call the helper is edited. On the event side, a payload string goes through hookEvent and comes
 * back as JSON text or as nothing, which the helpers below turn into a json value or null. On the
 * settings side, strings go in and strings come out: install and uninstall return new text, and
 * the queries read text without changing it. The settings tests share one command and one expected
 * group, and several feed the result of install to the other calls.
 */
#include "SkerrowKit/Agents/GeminiHooks.h"
#include "SkerrowKit/Agents/GeminiHookSettings.h"

#include "SkerrowKit/Agents/ClaudeHookSettings.h"

#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

using namespace skerrow;
using nlohmann::json;

namespace {

const std::string helper = "/opt/brimlet/brimlet-hook";
// These constants are initialized from top to bottom: command needs helper, and ourGroup copies
// command, so their order has to stay.
const std::string command = GeminiHookSettings::command(helper);
// The group is compared whole with what install writes, so a change to the name, timeout or type
// there has to be made here too.
const json ourGroup = {
    {"hooks", json::array({{{"command", command}, {"name", "brimlet"}, {"timeout", 5000}, {"type", "command"}}})}};

// Null stands for "no event", so a test can compare with json() or ask is_null() without handling
// the optional. A result that is not valid JSON makes parse throw and fails the test.
json event(std::string_view payload)
{
    const auto bytes = GeminiHooks::hookEvent(payload);
    return bytes ? json::parse(*bytes) : json();
}

// The fields are spliced in as raw JSON members after a comma, so they must hold at least one
// member and no outer braces. With "PreCompress" and "cwd":"/w" the payload is
// {"hook_event_name":"PreCompress","session_id":"s","cwd":"/w"}.
json payload(std::string_view hook, const std::string& fields)
{
    return event(R"({"hook_event_name":")" + std::string(hook) + R"(","session_id":"s",)" + fields + "}");
}

}  // namespace

TEST(GeminiHooks, payloadsBecomeHookEventsOfGeminiSessions)
{
    // The whole object is compared, so a further member carried over from the fixture would fail
    // here.
    EXPECT_EQ(event(test::readFixture("Agents/gemini/SessionStart.json")),
              json({{"hook_event_name", "SessionStart"},
                    {"session_id", "gemini-c0b0ab36-1f7e-4d2a-8e55-6a2f9d1c3b40"},
                    {"cwd", "/home/dev/shop-api"}}));
    const json tool = event(test::readFixture("Agents/gemini/BeforeTool.json"));
    EXPECT_EQ(tool["hook_event_name"], "PreToolUse");
    EXPECT_EQ(tool["tool_name"], "Bash");
    EXPECT_EQ(tool["tool_input"], json({{"command", "npm test -- orders"}}));
    const json notice = event(test::readFixture("Agents/gemini/Notification.json"));
    EXPECT_EQ(notice["hook_event_name"], "Notification");
    EXPECT_EQ(notice["message"], "Gemini wants to run: npm install left-pad");

    const std::pair<const char*, const char*> kinds[] = {
        {"SessionEnd", "SessionEnd"}, {"BeforeAgent", "UserPromptSubmit"}, {"AfterAgent", "Stop"},
        {"AfterTool", "PostToolUse"}, {"PreCompress", "PreCompact"},
    };
    for (const auto& [hook, kind] : kinds) {
        // One set of fields serves each row. The manual trigger is there for PreCompress, which
        // gives no event without it.
        const json converted = payload(hook, R"("prompt":"secret plans","message":"m","trigger":"manual")");
        EXPECT_EQ(converted["hook_event_name"], kind) << hook;
        EXPECT_EQ(converted.size(), 3u) << hook << ": no prompt and no message carried over";
    }
    // isGemini has to accept the prefix that the conversion puts before the session id "s".
    EXPECT_TRUE(GeminiHooks::isGemini("gemini-s"));
}

TEST(GeminiHooks, onlyACompressionTheUserAskedForShows)
{
    // The real Gemini's "auto" one comes before every model request, whether it compresses or not.
    EXPECT_EQ(event(test::readFixture("other-agents/gemini/events/PreCompress.print.json")), json());
    EXPECT_EQ(event(test::readFixture("other-agents/gemini/events/PreCompress.tui.json")), json());
    // A missing trigger counts the same as an automatic one. The cwd is only there because
    // payload() needs a member to splice in.
    EXPECT_EQ(payload("PreCompress", "\"cwd\":\"/w\""), json()) << "no trigger";
    EXPECT_EQ(payload("PreCompress", R"("trigger":"manual")")["hook_event_name"], "PreCompact");
}

TEST(GeminiHooks, idsLoseWhatTheyMayNotHold)
{
    struct Case {
        const char* id;
        std::optional<std::string> sessionID;
    };
    // Underscore, dot, slash and space are dropped, while hyphens, accented letters and a separate
    // combining accent stay: "ab_c-1" becomes "abc-1" and then gets the prefix. An id with nothing
    // left gives no event at all, rather than a bare "gemini-" that different sessions would
    // share.
    const Case cases[] = {
        {"ab_c-1", "gemini-abc-1"},
        {"sessão-ü", "gemini-sessão-ü"},
        {"e\u0301", "gemini-e\u0301"},
        {"._/ ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Built by hand, since payload() fixes the session id to "s".
        const json converted = event(R"({"hook_event_name":"AfterAgent","session_id":")" + std::string(c.id) + "\"}");
        EXPECT_EQ(converted.is_null() ? std::nullopt : std::optional<std::string>(converted["session_id"]),
                  c.sessionID);
    }
    // The cut to 80 applies to the id before the prefix is added, so 100 letters give 7 + 80 = 87
    // characters.
    EXPECT_EQ(event(R"({"hook_event_name":"AfterAgent","session_id":")" + std::string(100, 'g') + "\"}")["session_id"],
              "gemini-" + std::string(80, 'g'));
    // Each of these has to give nothing without throwing: an id that is a number or missing, a
    // hook with no counterpart, no hook name, a document that is no object, and text that is no
    // JSON.
    for (const char* bad :
         {R"({"hook_event_name":"AfterAgent","session_id":1})", R"({"hook_event_name":"AfterAgent"})",
          R"({"hook_event_name":"BeforeModel","session_id":"s"})", R"({"session_id":"s"})", "[]", "not json"}) {
        EXPECT_TRUE(event(bad).is_null()) << bad;
    }
}

TEST(GeminiHooks, toolsAndMessages)
{
    // A null toolInput means that the event has no tool_input, or a null one.
    struct Case {
        const char* name;
        std::string hook;
        std::string fields;
        json toolName;
        json toolInput;
    };
    // A tool input is reduced to one member: the command for a shell call, or file_path when there
    // is no command. Other path members, such as path and dir_path, are not carried over. Known
    // tool names are translated, and an unknown one passes through uncut even at 70 characters.
    const Case cases[] = {
        {"shell command cut to 500",
         "BeforeTool",
         R"("tool_name":"run_shell_command","tool_input":{"command":")" + std::string(600, 'c') + "\"}",
         "Bash",
         {{"command", std::string(500, 'c')}}},
        {"shell with only a file",
         "BeforeTool",
         R"("tool_name":"run_shell_command","tool_input":{"file_path":"/w/a"})",
         "Bash",
         {{"file_path", "/w/a"}}},
        {"replace",
         "AfterTool",
         R"("tool_name":"replace","tool_input":{"file_path":"/w/a"})",
         "Edit",
         {{"file_path", "/w/a"}}},
        {"a path is not used", "AfterTool", R"("tool_name":"read_file","tool_input":{"path":"/w/a"})", "Read", nullptr},
        {"an unknown tool keeps its whole name", "AfterTool", R"("tool_name":")" + std::string(70, 't') + "\"",
         std::string(70, 't'), nullptr},
        {"list_directory", "AfterTool", R"("tool_name":"list_directory","tool_input":{"dir_path":"/w"})", "LS",
         nullptr},
        {"grep_search, the grep of Gemini 0.61", "BeforeTool", R"("tool_name":"grep_search")", "Grep", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json converted = payload(c.hook, c.fields);
        EXPECT_EQ(converted["tool_name"], c.toolName);
        // The member is looked for first because operator[] on a const json must not be given a
        // missing key.
        EXPECT_EQ(converted.contains("tool_input") ? converted["tool_input"] : json(), c.toolInput);
    }
    // Messages have a shorter limit than commands: 300 characters against 500.
    EXPECT_EQ(payload("Notification", R"("message":")" + std::string(400, 'm') + "\"")["message"],
              std::string(300, 'm'));
}

TEST(GeminiHookSettings, installPutsOurGroupFirstAndKeepsTheUsersSettings)
{
    // The quotes keep a path with spaces in one piece. Error output is dropped, and "|| true"
    // makes the line end with status 0 even when the helper fails or is gone.
    EXPECT_EQ(command, "'/opt/brimlet/brimlet-hook' --gemini 2>/dev/null || true");
    const std::string user = test::readFixture("Agents/gemini/settings.json");
    const std::string installed = GeminiHookSettings::install(user, command);
    EXPECT_EQ(installed.back(), '\n');
    const json file = json::parse(installed);
    const json original = json::parse(user);
    // Order matters here: our group is at index 0 and the user's group follows it unchanged.
    EXPECT_EQ(file["hooks"]["BeforeTool"], json::array({ourGroup, original["hooks"]["BeforeTool"][0]}));
    for (std::string_view name : GeminiHooks::events) EXPECT_EQ(file["hooks"][std::string(name)][0], ourGroup) << name;
    for (const char* member : {"theme", "general", "hooksConfig"}) EXPECT_EQ(file[member], original[member]) << member;
    EXPECT_FALSE(file.contains("version"));
    EXPECT_TRUE(GeminiHookSettings::isInstalled(installed));
    EXPECT_TRUE(GeminiHookSettings::isUpToDate(installed, command));
    EXPECT_FALSE(GeminiHookSettings::isDisabledInGemini(installed));
    // Compared as text, so a second install must also keep the layout and the member order, not
    // just the values.
    EXPECT_EQ(GeminiHookSettings::install(installed, command), installed) << "installing twice changes nothing";

    // A new helper path replaces our earlier group instead of adding one: BeforeTool still has two
    // groups, ours and the user's. After that, isInstalled accepts our hook with whatever path it
    // has, while isUpToDate wants the exact command.
    const std::string moved = GeminiHookSettings::install(installed, GeminiHookSettings::command("/new/brimlet-hook"));
    EXPECT_EQ(json::parse(moved)["hooks"]["BeforeTool"].size(), 2u);
    EXPECT_FALSE(GeminiHookSettings::isUpToDate(moved, command));
    EXPECT_TRUE(GeminiHookSettings::isInstalled(moved));

    // Only the values are compared here, because the edit may lay the user's file out differently.
    EXPECT_EQ(json::parse(GeminiHookSettings::uninstall(installed)), original);
    // Uninstalling from a file without our hook only brings it into the layout that the edits
    // write. From that text, install followed by uninstall has to return the very same bytes.
    const std::string canonical = GeminiHookSettings::uninstall(user);
    EXPECT_EQ(GeminiHookSettings::uninstall(GeminiHookSettings::install(canonical, command)), canonical);
}

TEST(GeminiHookSettings, editsOfOddFiles)
{
    // No file at all is treated as an empty one, so the result has the single member "hooks".
    EXPECT_EQ(json::parse(GeminiHookSettings::install(std::nullopt, command)).size(), 1u) << "only hooks";
    EXPECT_EQ(GeminiHookSettings::preview(command), GeminiHookSettings::install(std::nullopt, command));
    // The list [1] gives way to an object with one member per event, which is what size() counts.
    EXPECT_EQ(json::parse(GeminiHookSettings::install(R"({"hooks":[1]})", command))["hooks"].size(),
              GeminiHooks::events.size())
        << "hooks of another shape are replaced";

    // A group that also holds another tool's hook keeps that hook; one of only ours goes.
    const json theirs = {{"type", "command"}, {"command", "~/bin/audit"}};
    const json shared = {{"matcher", "*"}, {"hooks", {{{"command", command}}, theirs}}};
    const std::string settings = json({{"hooks", {{"AfterTool", {shared}}, {"AfterAgent", {ourGroup}}}}}).dump();
    // Our hook leaves the shared group, which keeps its matcher and the other hook. AfterAgent
    // held only our group, so the whole event goes.
    EXPECT_EQ(json::parse(GeminiHookSettings::uninstall(settings)),
              json({{"hooks", {{"AfterTool", {{{"matcher", "*"}, {"hooks", {theirs}}}}}}}}));
    // Removal works upwards: the empty group goes, then the empty event, then the empty "hooks",
    // which leaves {}.
    EXPECT_EQ(json::parse(GeminiHookSettings::uninstall(json({{"hooks", {{"AfterAgent", {ourGroup}}}}}).dump())),
              json::object());
    // Empty lists are tidied on install: BeforeModel, which our hook does not use, disappears,
    // while AfterAgent gets our group.
    const json emptied = json::parse(
        GeminiHookSettings::install(R"({"hooks":{"BeforeModel":[],"AfterAgent":[]}})", command));
    EXPECT_FALSE(emptied["hooks"].contains("BeforeModel"));
    EXPECT_EQ(emptied["hooks"]["AfterAgent"], json::array({ourGroup}));

    // Our helper under its former name, whatever its flag, is ours and goes on the next install.
    const json legacy = {{"hooks", {{{"command", "'/old/skerrow-hook' --gemini"}}}}};
    const std::string older = json({{"hooks", {{"AfterAgent", {legacy}}}}}).dump();
    // This group has no name, so the command alone has to mark it as ours.
    EXPECT_TRUE(GeminiHookSettings::isInstalled(older));
    EXPECT_EQ(json::parse(GeminiHookSettings::install(older, command))["hooks"]["AfterAgent"], json::array({ourGroup}));

    // Edits throw on a document that is no object or is cut short, so the caller gets no text to
    // write over the user's file. The query answers false instead.
    for (const char* bad : {"[]", "{\"hooks\":"}) {
        EXPECT_ANY_THROW(GeminiHookSettings::install(bad, command)) << bad;
        EXPECT_ANY_THROW(GeminiHookSettings::uninstall(bad)) << bad;
        EXPECT_FALSE(GeminiHookSettings::isInstalled(bad));
    }
}

TEST(GeminiHookSettings, geminiCanSwitchOurHookOff)
{
    const std::string installed = GeminiHookSettings::install(std::nullopt, command);
    struct Case {
        json hooksConfig;
        bool disabled;
    };
    // Only a boolean false in "enabled", or a "disabled" list naming our hook by its present or
    // former name, switches it off. Values of another type are ignored: the text "false", a plain
    // string in place of the list, or a list with a number in it, even when our name is there too.
    const Case cases[] = {
        {{{"enabled", false}}, true},
        {{{"enabled", true}}, false},
        {{{"disabled", {"brimlet"}}}, true},
        {{{"disabled", {"other", "skerrow"}}}, true},
        {{{"disabled", {"other"}}}, false},
        {{{"disabled", "brimlet"}}, false},
        {{{"disabled", {"brimlet", 1}}}, false},
        {{{"enabled", "false"}}, false},
        {json::array(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hooksConfig.dump());
        json file = json::parse(installed);
        // Our groups stay in the file, so what is tested is a hook that is installed and yet
        // switched off.
        file["hooksConfig"] = c.hooksConfig;
        EXPECT_EQ(GeminiHookSettings::isDisabledInGemini(file.dump()), c.disabled);
    }
    EXPECT_FALSE(GeminiHookSettings::isDisabledInGemini(std::nullopt));
}

TEST(GeminiHookSettings, folderTrustIsOnUnlessGeminisSettingsTurnItOff)
{
    // Only a boolean false at security.folderTrust.enabled gives false. A missing file, unreadable
    // text or a value of another type falls back to true, the stricter answer.
    const struct {
        std::optional<std::string> settings;
        bool onlyTrusted;
    } cases[] = {
        {std::nullopt, true},
        {"{}", true},
        {R"({"security":{"folderTrust":{"enabled":true}}})", true},
        {R"({"security":{"folderTrust":{"enabled":false}}})", false},
        {R"({"security":{"folderTrust":{"enabled":"false"}}})", true},
        {R"({"security":{"folderTrust":false}})", true},
        {"not json", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GeminiHookSettings::runsOnlyInTrustedFolders(c.settings), c.onlyTrusted)
            << c.settings.value_or("none");
    }
}

// Gemini reads its settings with comments: what they say counts, though the file is never written.
TEST(GeminiHookSettings, aFileWithCommentsIsReadAsGeminiReadsIt)
{
    const std::string plain = GeminiHookSettings::install(std::nullopt, command);
    // The last two characters of the installed text are the closing brace and the newline. They
    // are cut off and put back after the second comment, which therefore sits inside the object.
    const std::string byHand = "// mine\n" + plain.substr(0, plain.size() - 2) + "  /* ours too */\n}\n";
    // Makes sure that a strict parser refuses this text, as otherwise the checks below would show
    // nothing about comments.
    ASSERT_FALSE(json::accept(byHand));
    EXPECT_TRUE(GeminiHookSettings::isInstalled(byHand));
    EXPECT_TRUE(GeminiHookSettings::isUpToDate(byHand, command));
    EXPECT_FALSE(GeminiHookSettings::isUpToDate(byHand, GeminiHookSettings::command("/elsewhere/brimlet-hook")));

    // Starting at the first quote drops the opening brace of plain, so its members continue the
    // object begun here.
    const std::string off = "{\n  // no hooks for now\n  \"hooksConfig\": {\"disabled\": [\"brimlet\"]},\n" +
                            plain.substr(plain.find('"'));
    EXPECT_TRUE(GeminiHookSettings::isDisabledInGemini(off));
    EXPECT_FALSE(GeminiHookSettings::runsOnlyInTrustedFolders(
        "{\"security\": {\"folderTrust\": {\"enabled\": false /* mine */}}}"));

    // Being able to read past a comment is not enough: without our hook the answer stays false.
    EXPECT_FALSE(GeminiHookSettings::isInstalled("// mine\n{\"theme\": \"Dracula\"}"));
    EXPECT_ANY_THROW(GeminiHookSettings::install(byHand, command)) << "comments are never written over";
    EXPECT_ANY_THROW(GeminiHookSettings::uninstall(byHand));
}
