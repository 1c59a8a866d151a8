/*
 * Exercises both ends of one pipe: the JavaScript plugin generated around a helper path, and the
 * converter that turns the plugin's JSON into hook events. The generated text is written to a
 * temporary home and run under the real node, with a shell script in place of the helper that
 * records how it was started. The recorded payloads are then handed to the converter, so the two
 * formats cannot drift apart unnoticed. Further tests compare the generated text itself and feed
 * the converter fixtures and hand-written payloads.
 */
#include "SkerrowKit/Agents/OpenCodePlugin.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sys/stat.h>

using namespace skerrow;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::string helper = "/opt/brimlet/brimlet-hook";

// A refused payload comes back as a null value, which callers tell from an event with is_null().
json event(std::string_view payload)
{
    const auto bytes = OpenCodePlugin::hookEvent(payload);
    return bytes ? json::parse(*bytes) : json();
}

/// Runs `driver` (a module that imports the plugin as "./brimlet.js") with the real node. Every helper the plugin
/// starts is a fake that records its arguments and its stdin in a file of its own; node ends only once all of
/// them have, so the records are complete when this returns: one JSON object per run, with "argv" and "stdin".
std::vector<json> runPlugin(const test::TempHome& home, std::string_view binaryPath, const std::string& driver)
{
    // Made before node starts, because the fake helper writes here without creating the directory,
    // and a run in which no helper starts must still have an empty one to list.
    const fs::path records = home.path() / "records";
    fs::create_directories(records);
    test::writeFile(home.path() / "brimlet.js", OpenCodePlugin::source(binaryPath));
    // Waits for every child the plugin spawns (it unreferences them, so node would not).
    test::writeFile(home.path() / "driver.mjs", R"(import childProcess from "node:child_process"
import { syncBuiltinESMExports } from "node:module"
const spawn = childProcess.spawn
let running = 0
const idle = setInterval(() => { if (running === 0 && finished) clearInterval(idle) }, 5)
let finished = false
childProcess.spawn = (...args) => {
  const child = spawn(...args)
  running++
  let settled = false
  const settle = () => { if (!settled) { settled = true; running-- } }
  child.on("close", settle)
  child.on("error", settle)
  return child
}
syncBuiltinESMExports()
const { BrimletPlugin } = await import("./brimlet.js")
)" + driver + "\nfinished = true\n");
    // The order inside the driver matters: spawn is replaced first, syncBuiltinESMExports then
    // makes named imports see the replacement, and only after that is the plugin imported. The
    // interval keeps node alive until the test's statements are done and the running count is back
    // at 0. A child may report both "error" and "close", so the settled flag keeps it from being
    // counted down twice.
    test::ChildProcess node({NODE_EXECUTABLE, (home.path() / "driver.mjs").string()}, "");
    EXPECT_TRUE(node.finish(std::chrono::seconds(20)));
    EXPECT_EQ(node.exitCode(), 0) << node.output();

    std::vector<json> runs;
    for (const std::string& name : test::namesIn(records)) {
        const std::string record = test::readFile(records / name);
        // The fake helper writes its arguments on the first line and copies its stdin after it, so
        // the first line feed divides the two even if the payload holds more of them.
        const auto newline = record.find('\n');
        runs.push_back({{"argv", record.substr(0, newline)}, {"stdin", json::parse(record.substr(newline + 1))}});
    }
    // The helpers run side by side and their files are named by process id, so the listing says
    // nothing about the order of events. Callers sort what they expect in the same way before
    // comparing.
    std::sort(runs.begin(), runs.end());
    return runs;
}

// The directory name holds a space and double quotes on purpose: the path reaches the helper only
// if the plugin text escapes it correctly and starts it as one program name, not as a shell line.
std::string fakeHelper(const test::TempHome& home)
{
    const fs::path script = home.path() / "bin" / "brimlet \"hook\"" / "brimlet-hook";
    // The record is written under a .tmp name and renamed once complete. The script exits only
    // after the rename, so a child seen as closed has left its record under the final name.
    test::writeFile(script, "#!/bin/sh\nout='" + (home.path() / "records").string() +
                                "'/$$\n{ printf '%s\\n' \"$*\"; cat; } > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n");
    ::chmod(script.c_str(), 0755);
    return script.string();
}

}  // namespace

// Eight of the fifteen hook calls must start a helper. The folder comes from the event's own info
// when it has one ("/w/a") and otherwise from the plugin's directory, even for a session created
// elsewhere. The later calls for ses_C carry no parentID, so the plugin has to remember from
// session.created that it is a child.
TEST(OpenCodePlugin, theRealNodeRunsThePluginAndItStartsTheHelperForEachEvent)
{
    test::TempHome home;
    const auto runs = runPlugin(home, fakeHelper(home), R"(
const hooks = await BrimletPlugin({ directory: "/w/plugin" })
await hooks.event({ event: { type: "session.created", properties: { info: { id: "ses_A", directory: "/w/a" } } } })
await hooks.event({ event: { type: "session.created", properties: { info: { id: "ses_B" } } } })
await hooks["chat.message"]({ sessionID: "ses_A" }, {})
await hooks["tool.execute.before"]({ sessionID: "ses_A", tool: "bash", callID: "c1" }, { args: { command: "ls" } })
await hooks["tool.execute.after"]({ sessionID: "ses_A", tool: "read", args: { filePath: "/w/a/x.ts" } }, {})
await hooks["tool.execute.before"]({ sessionID: "ses_A", tool: "bash" }, { args: { command: "é".repeat(499) + "😀😀" } })
await hooks.event({ event: { type: "session.idle", properties: { sessionID: "ses_A" } } })
await hooks.event({ event: { type: "session.deleted", properties: { info: { id: "ses_A", directory: "/w/a" } } } })
// A child session and everything it does stay silent.
await hooks.event({ event: { type: "session.created", properties: { info: { id: "ses_C", parentID: "ses_A" } } } })
await hooks["chat.message"]({ sessionID: "ses_C" }, {})
await hooks["tool.execute.before"]({ sessionID: "ses_C", tool: "bash" }, { args: { command: "rm x" } })
await hooks.event({ event: { type: "session.idle", properties: { sessionID: "ses_C" } } })
await hooks.event({ event: { type: "session.deleted", properties: { info: { id: "ses_C", parentID: "ses_A" } } } })
// Nothing to tell.
await hooks.event({ event: { type: "message.updated", properties: {} } })
await hooks["chat.message"]({}, {})
)");
    const auto sent = [](json payload) { return json({{"argv", "--opencode"}, {"stdin", std::move(payload)}}); };
    // The command is cut at 500 code points: 499 accented letters and two emoji go in, and 499
    // letters and one emoji come out. Counting UTF-16 units would split the first emoji, which
    // takes units 500 and 501, and counting bytes would cut far earlier.
    std::string cutCommand;
    for (int i = 0; i < 499; ++i) cutCommand += "é";
    cutCommand += "😀";
    std::vector<json> expected = {
        sent({{"event", "session.created"}, {"sessionID", "ses_A"}, {"cwd", "/w/a"}}),
        sent({{"event", "session.created"}, {"sessionID", "ses_B"}, {"cwd", "/w/plugin"}}),
        sent({{"event", "chat.message"}, {"sessionID", "ses_A"}, {"cwd", "/w/plugin"}}),
        sent({{"event", "tool.execute.before"},
              {"sessionID", "ses_A"},
              {"cwd", "/w/plugin"},
              {"tool", "bash"},
              {"command", "ls"}}),
        sent({{"event", "tool.execute.after"},
              {"sessionID", "ses_A"},
              {"cwd", "/w/plugin"},
              {"tool", "read"},
              {"filePath", "/w/a/x.ts"}}),
        sent({{"event", "tool.execute.before"},
              {"sessionID", "ses_A"},
              {"cwd", "/w/plugin"},
              {"tool", "bash"},
              {"command", cutCommand}}),
        sent({{"event", "session.idle"}, {"sessionID", "ses_A"}, {"cwd", "/w/plugin"}}),
        sent({{"event", "session.deleted"}, {"sessionID", "ses_A"}, {"cwd", "/w/a"}}),
    };
    std::sort(expected.begin(), expected.end());
    // Whole lists are compared, so a surplus run from a child session or an ignored event fails
    // here as surely as a lost one.
    EXPECT_EQ(runs, expected);
    // What the plugin sends is what the converter takes.
    for (const auto& run : runs) EXPECT_TRUE(OpenCodePlugin::hookEvent(run["stdin"].dump())) << run.dump();
}

// Starting a path that does not exist is reported by an "error" event on the child. The driver
// counts that as settled, so its wait still ends, node must exit with 0 and no record is left
// behind.
TEST(OpenCodePlugin, aMissingHelperNeverFailsOpenCode)
{
    test::TempHome home;
    EXPECT_TRUE(runPlugin(home, (home.path() / "gone" / "brimlet-hook").string(), R"(
const hooks = await BrimletPlugin({ directory: "/w" })
await hooks.event({ event: { type: "session.created", properties: { info: { id: "ses_A" } } } })
await hooks["tool.execute.before"]({ sessionID: "ses_A", tool: "bash" }, { args: { command: "ls" } })
)")
                    .empty());
}

// Two questions are kept apart: whether the text is ours at all, and whether it is byte for byte
// what would be generated now for this helper path. An appended line feed or another path makes it
// outdated while it stays ours.
TEST(OpenCodePlugin, theTextIsOursAndCurrentOnlyAsWritten)
{
    const std::string source = OpenCodePlugin::source(helper);
    EXPECT_TRUE(source.starts_with("// brimlet-plugin v1 (gerado pelo Brimlet; Desconectar no app apaga este arquivo)\n"
                                   "// Só observa: manda ao Brimlet a pasta, o id da sessão e o comando ou o arquivo. "
                                   "Nunca decide nada.\nimport { spawn } from \"node:child_process\"\n\n"
                                   "const BIN = \"/opt/brimlet/brimlet-hook\"\n"));
    EXPECT_TRUE(OpenCodePlugin::isOurs(source));
    EXPECT_TRUE(OpenCodePlugin::isUpToDate(source, helper));
    EXPECT_FALSE(OpenCodePlugin::isUpToDate(source, "/elsewhere/brimlet-hook"));
    EXPECT_FALSE(OpenCodePlugin::isUpToDate(source + "\n", helper)) << "one byte more is outdated";
    EXPECT_TRUE(OpenCodePlugin::isOurs(source + "\n"));
    // The path is placed inside a JavaScript string literal, so quotes and backslashes need a
    // backslash before them or the generated module would not parse or would name another file.
    EXPECT_THAT(OpenCodePlugin::source(R"(/a "b" \c/brimlet-hook)"),
                testing::HasSubstr(R"(const BIN = "/a \"b\" \\c/brimlet-hook")"));

    EXPECT_FALSE(OpenCodePlugin::isOurs(std::nullopt));
    // Neither sign is enough alone: here the marker stands without the quoted "--opencode"
    // argument, and the next line has the argument without the marker.
    EXPECT_FALSE(OpenCodePlugin::isOurs(std::string(OpenCodePlugin::marker) + "\nspawn(BIN, [--opencode])"));
    EXPECT_FALSE(OpenCodePlugin::isOurs("// another plugin\nspawn(BIN, [\"--opencode\"])"));
    // A single byte that is not valid UTF-8 disowns a text that otherwise matches.
    EXPECT_FALSE(OpenCodePlugin::isOurs(source + "\xff"));
    EXPECT_TRUE(OpenCodePlugin::isOpenCode("opencode-ses_A"));
}

// Session ids gain an "opencode-" prefix on the way, event names are mapped to the hook names, and
// tool names are mapped where a counterpart is known, such as patch to Edit and list to LS.
TEST(OpenCodePlugin, payloadsBecomeHookEventsOfOpenCodeSessions)
{
    EXPECT_EQ(event(test::readFixture("Agents/opencode/session.created.json")),
              json({{"hook_event_name", "SessionStart"},
                    {"session_id", "opencode-ses_6a0f2c1d9ffeAbCdEf12345678"},
                    {"cwd", "/home/dev/shop-api"}}));
    const json tool = event(test::readFixture("Agents/opencode/tool.execute.before.json"));
    EXPECT_EQ(tool["hook_event_name"], "PreToolUse");
    EXPECT_EQ(tool["tool_input"], json({{"command", "npm test -- orders"}}));

    struct Case {
        const char* name;
        std::string fields;
        json expected;  ///< members to check; null: no event
    };
    // The fields lack their outer braces, which the loop adds. A command is passed on for bash but
    // not for read, while a file path is accepted for both bash and patch. Session ids holding a
    // dot, a space or a non-ASCII letter are refused outright instead of being cleaned up, whereas
    // an overlong tool name is merely cut.
    const Case cases[] = {
        {"deleted",
         R"("event":"session.deleted","sessionID":"ses_ABC-1")",
         {{"hook_event_name", "SessionEnd"}, {"session_id", "opencode-ses_ABC-1"}}},
        {"idle", R"("event":"session.idle","sessionID":"s")", {{"hook_event_name", "Stop"}}},
        {"chat", R"("event":"chat.message","sessionID":"s")", {{"hook_event_name", "UserPromptSubmit"}}},
        {"after",
         R"("event":"tool.execute.after","sessionID":"s","tool":"patch","filePath":"/w/a")",
         {{"hook_event_name", "PostToolUse"}, {"tool_name", "Edit"}, {"tool_input", {{"file_path", "/w/a"}}}}},
        {"bash with only a file",
         R"("event":"tool.execute.before","sessionID":"s","tool":"bash","filePath":"/w/a")",
         {{"tool_name", "Bash"}, {"tool_input", {{"file_path", "/w/a"}}}}},
        {"read with a command",
         R"("event":"tool.execute.before","sessionID":"s","tool":"read","command":"cat")",
         {{"tool_name", "Read"}, {"tool_input", nullptr}}},
        {"list", R"("event":"tool.execute.before","sessionID":"s","tool":"list")", {{"tool_name", "LS"}}},
        {"an unknown tool is cut to 60",
         R"("event":"tool.execute.before","sessionID":"s","tool":")" + std::string(70, 'x') + "\"",
         {{"tool_name", std::string(60, 'x')}}},
        {"a dot refuses", R"("event":"chat.message","sessionID":"ses.A")", nullptr},
        {"a space refuses", R"("event":"chat.message","sessionID":"ses A")", nullptr},
        {"a non-ASCII letter refuses", R"("event":"chat.message","sessionID":"sessão")", nullptr},
        {"no session", R"("event":"chat.message")", nullptr},
        {"an unknown event", R"("event":"message.updated","sessionID":"s")", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json converted = event("{" + c.fields + "}");
        if (c.expected.is_null()) {
            EXPECT_TRUE(converted.is_null());
            continue;
        }
        for (const auto& [key, value] : c.expected.items()) {
            // A missing member is compared as null, so the case that expects a null tool_input
            // also passes when the event has no such member. The contains() check is needed
            // because operator[] on a const value must not be given an absent key.
            EXPECT_EQ(converted.contains(key) ? converted[key] : json(), value) << key;
        }
    }

    // Trailing spaces are legal after a JSON value, so the padded text stays valid at exactly
    // maxPayload bytes. One more space changes nothing but the length, which shows that the limit
    // itself refuses it.
    std::string exactly(OpenCodePlugin::maxPayload, ' ');
    const std::string idle = R"({"event":"session.idle","sessionID":"s"})";
    exactly.replace(0, idle.size(), idle);
    EXPECT_TRUE(OpenCodePlugin::hookEvent(exactly));
    EXPECT_FALSE(OpenCodePlugin::hookEvent(exactly + " "));
}
