/*
 * Checks the parts of the hook helper that work on plain values: finding a session's terminal from
 * Linux process records, building the message for the app, choosing how long to wait and deciding
 * what to print for the agent. Process records come from strings or a callback, so no real process
 * is inspected. The message tells whether a decision is awaited, and waits and output each take
 * such a flag. The terminal lookup is passed in as a function, which lets the tests count how
 * often it runs.
 */
#include "SkerrowKit/Agents/HookHelper.h"

#include "SkerrowKit/Agents/ClaudeHookSettings.h"
#include "SkerrowKit/Agents/HookSocket.h"

#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

using namespace skerrow;

TEST(HookHelper, controllingTTYFromProcStat)
{
    struct Case {
        const char* stat;
        std::optional<std::string> tty;
    };
    // The terminal is the fifth field after the last ")", since a process name may itself hold
    // brackets and spaces. It packs a device number: 34819 is 136 * 256 + 3, so major 136 and
    // minor 3 give pts/3. Bits from 20 up extend the minor, so 1083392 = 1048576 + 34816 is minor
    // 256. 1026 is 4 * 256 + 2, the console tty2.
    const Case cases[] = {
        {"4242 (brimlet-hook) S 4200 4242 4100 34816 4242 4194304 0", "/dev/pts/0"},  // 136 << 8
        {"4242 (brimlet-hook) S 4200 4242 4100 34819 4242 4194304 0", "/dev/pts/3"},
        {"4242 (a) b) c) R 1 2 3 1083392 5", "/dev/pts/256"},  // minor 256 in the high bits
        {"77 (bash) S 1 77 77 1026 77 0", "/dev/tty2"},
        {"77 (daemon) S 1 77 77 0 -1 0", std::nullopt},  // no controlling terminal
        {"77 (serial) S 1 77 77 1088 77 0", std::nullopt},  // ttyS0: major 4, minor 64
        {"77 (x) S 1 77", std::nullopt},
        {"garbage", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stat);
        EXPECT_EQ(HookHelper::controllingTTY(c.stat), c.tty);
    }
}

TEST(HookHelper, parentFromProcStat)
{
    // The parent is the second field after the last ")", so the bracket inside the name does not
    // shift it.
    EXPECT_EQ(HookHelper::parentPID("4242 (a) b) S 4200 4242 4100 34816"), 4200);
    EXPECT_EQ(HookHelper::parentPID("1 (init) S 0 1 1 0"), 0);
    // A missing, negative or partly numeric field gives no parent, while the 0 of init above is a
    // real answer.
    for (const char* stat : {"4242 (x) S", "4242 (x) S -3 1", "4242 (x) S 12a 1", "garbage"}) {
        SCOPED_TRACE(stat);
        EXPECT_FALSE(HookHelper::parentPID(stat));
    }
}

TEST(HookHelper, sessionTTYWalksUpToTheAgentsProcess)
{
    // helper 40 <- sh 30 <- agent 20 <- shell 10 <- init; 8 belongs to another user.
    const auto stat = [](int pid, int parent, int tty) {
        return std::to_string(pid) + " (p) S " + std::to_string(parent) + " 1 1 " + std::to_string(tty) + " 1";
    };
    constexpr int pts3 = (136 << 8) | 3;
    constexpr int pts7 = (136 << 8) | 7;
    struct Case {
        const char* name;
        std::map<int, std::string> processes;
        std::optional<int> agent;
        std::optional<std::string> tty;
    };
    // Each walk starts at process 40, which has no terminal, and climbs by parent id. With agent
    // 20 the walk includes 20 but stops there, so the pts/7 of process 10 stays unseen. Agent 99
    // is never met, so the walk goes on to 10 and takes it. Process 1 has a terminal in the last
    // case, yet it is not used.
    const Case cases[] = {
        {"the agent's terminal",
         {{30, stat(30, 20, 0)}, {20, stat(20, 10, pts3)}, {10, stat(10, 1, pts7)}},
         20,
         "/dev/pts/3"},
        {"the nearest without the agent's pid",
         {{30, stat(30, 20, 0)}, {20, stat(20, 10, pts3)}},
         std::nullopt,
         "/dev/pts/3"},
        {"never above the agent",
         {{30, stat(30, 20, 0)}, {20, stat(20, 10, 0)}, {10, stat(10, 1, pts7)}},
         20,
         std::nullopt},
        {"an agent pid off the chain",
         {{30, stat(30, 20, 0)}, {20, stat(20, 10, 0)}, {10, stat(10, 1, pts7)}},
         99,
         "/dev/pts/7"},
        {"another user's process ends the walk",
         {{30, stat(30, 8, 0)}, {7, stat(7, 1, pts7)}},
         std::nullopt,
         std::nullopt},
        {"init ends the walk", {{30, stat(30, 1, 0)}, {1, stat(1, 0, pts7)}}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A process absent from the map reads as nothing, which is how process 8 of another user
        // ends the walk.
        const auto read = [&](int pid) -> std::optional<std::string> {
            const auto found = c.processes.find(pid);
            return found == c.processes.end() ? std::nullopt : std::optional(found->second);
        };
        EXPECT_EQ(HookHelper::sessionTTY(stat(40, 30, 0), c.agent, read), c.tty);
    }
    // The helper's own terminal comes first; a loop of parents ends after a bounded walk.
    EXPECT_EQ(HookHelper::sessionTTY(stat(40, 30, pts7), 30, [](int) { return std::nullopt; }), "/dev/pts/7");
    // Process 30 is its own parent, so only the limit on steps can end this walk.
    int reads = 0;
    EXPECT_FALSE(HookHelper::sessionTTY(stat(40, 30, 0), std::nullopt, [&](int) {
        ++reads;
        return std::optional(stat(30, 30, 0));
    }));
    EXPECT_EQ(reads, 32);
}

TEST(HookHelper, waitsFollowTheAppsOwnLimits)
{
    using namespace std::chrono_literals;
    EXPECT_EQ(HookHelper::waits(false), (HookHelper::Waits{2s, 2s}));
    // Tied to the socket's constant, so changing one side alone fails here.
    EXPECT_EQ(HookHelper::waits(false).reply, HookSocket::readDeadline);
    // The hold time plus a margin for the expiry tick, and still well inside the agent's own 150-second timeout.
    EXPECT_EQ(HookHelper::waits(true), (HookHelper::Waits{2s, 110s}));
    EXPECT_LT(HookHelper::waits(true).reply, std::chrono::seconds(ClaudeHookSettings::permissionTimeout));
    EXPECT_EQ(HookHelper::inputWait, 3s);
}

TEST(HookHelper, messageAddsTheKnownPlaceAndTellsWhetherItWaits)
{
    const std::string permission = test::readFixture("claude-code/events/PermissionRequest/i_manual_nothing.Bash.json");
    const auto full = HookHelper::message(permission, {"net.kovidgoyal.kitty", "/dev/pts/4", "cli"});
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->waitsForDecision);
    // The expected message is the original event plus three keys. Both sides are compared as
    // parsed JSON, so key order and spacing do not matter.
    auto expected = nlohmann::json::parse(permission);
    expected["skerrow_terminal"] = "net.kovidgoyal.kitty";
    expected["skerrow_tty"] = "/dev/pts/4";
    expected["skerrow_entrypoint"] = "cli";
    EXPECT_EQ(nlohmann::json::parse(full->bytes), expected);

    const std::string stop = test::readFixture("claude-code/events/Stop/i_manual_nothing.json");
    const auto bare = HookHelper::message(stop, {});
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->waitsForDecision);
    // Unknown parts of the place add no keys at all, not even null ones.
    EXPECT_EQ(nlohmann::json::parse(bare->bytes), nlohmann::json::parse(stop));

    // The event name comes first and is valid, but the nesting of 30000 levels makes the whole
    // payload refused.
    const std::string tooDeep = R"({"hook_event_name":"PermissionRequest","session_id":"s1","tool_input":)" +
                                test::nestedJSON(30000) + "}";
    // The braced list needs a single element type, hence c_str() for the one std::string among
    // literals. An array, a cut-off object and a bare string are refused as well.
    for (const std::string payload : {"", "[1]", "{\"hook_event_name\":", "\"PermissionRequest\"", tooDeep.c_str()}) {
        SCOPED_TRACE(payload.substr(0, 80));
        EXPECT_FALSE(HookHelper::message(payload, {}));
    }
    // The event name is matched with its case. An unknown name still yields a message, just one
    // that waits for nothing.
    EXPECT_FALSE(HookHelper::message(R"({"hook_event_name":"permissionrequest"})", {})->waitsForDecision);
}

TEST(HookHelper, theAncestorsAreReadOnlyForTheEventsThatTellTheTerminal)
{
    struct Case {
        const char* event;
        bool looksUp;
    };
    // The match is exact, so "stop" and an empty name cause no lookup though "Stop" does.
    const Case cases[] = {
        {"SessionStart", true},
        {"UserPromptSubmit", true},
        {"Notification", true},
        {"PermissionRequest", true},
        {"Stop", true},
        {"StopFailure", true},
        {"PreToolUse", false},
        {"PostToolUse", false},
        {"PostToolUseFailure", false},
        {"SubagentStop", false},
        {"PreCompact", false},
        {"SessionEnd", false},
        {"stop", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(HookHelper::looksUpTerminal(c.event), c.looksUp);
        int lookups = 0;
        const HookHelper::TerminalLookup lookUp = [&lookups] {
            ++lookups;
            return std::optional<std::string>("/dev/pts/7");
        };
        const std::string payload = std::string(R"({"hook_event_name":")") + c.event + R"(","session_id":"s1"})";
        const auto found = HookHelper::message(payload, {}, lookUp);
        ASSERT_TRUE(found);
        EXPECT_EQ(lookups, c.looksUp ? 1 : 0);
        // A missing key reads as "" here, so events without a lookup are shown to carry no
        // terminal.
        EXPECT_EQ(nlohmann::json::parse(found->bytes).value("skerrow_tty", ""), c.looksUp ? "/dev/pts/7" : "");

        // The helper's own terminal is the session's: nothing above it is read.
        const auto own = HookHelper::message(payload, {std::nullopt, "/dev/pts/2", std::nullopt}, lookUp);
        // The counter is not reset after the first call, so an unchanged value proves that this
        // second call looked nothing up.
        EXPECT_EQ(lookups, c.looksUp ? 1 : 0);
        EXPECT_EQ(nlohmann::json::parse(own->bytes)["skerrow_tty"], "/dev/pts/2");
    }
    // Nothing is looked up for a payload the app could not read.
    int lookups = 0;
    EXPECT_FALSE(HookHelper::message("[]", {}, [&lookups] {
        ++lookups;
        return std::optional<std::string>();
    }));
    EXPECT_EQ(lookups, 0);
}

TEST(HookHelper, onlyAnAnsweredPermissionRequestPrints)
{
    // The output is compared as text, so the order of the keys is part of what is expected.
    const std::string allow =
        R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})";
    struct Case {
        bool waits;
        const char* reply;
        std::string output;
    };
    // Only the exact words "allow" and "deny" print, and only when a decision was awaited. In the
    // other cases the output is empty, including "Allow" and a reply that never came.
    const Case cases[] = {
        {true, "allow", allow},
        {true, "deny",
         R"({"hookSpecificOutput":{"decision":{"behavior":"deny","message":"Negado pelo usuário no Brimlet."},)"
         R"("hookEventName":"PermissionRequest"}})"},
        {true, "", ""},
        {true, "Allow", ""},
        {false, "allow", ""},
        {false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.waits ? "waits " : "") + c.reply);
        EXPECT_EQ(HookHelper::output(c.waits, c.reply), c.output);
    }
}

TEST(HookHelper, statusLineOutputIsTheRateLimitSummary)
{
    // Percentages are rounded to whole numbers with halves going up: 41.6 becomes 42 and 12.5
    // becomes 13.
    EXPECT_EQ(HookHelper::statusLineOutput(R"({"model":{},"rate_limits":{"five_hour":{"used_percentage":41.6},)"
                                           R"("seven_day":{"used_percentage":12.5}}})"),
              "5h 42% · 7d 13%");
    EXPECT_EQ(HookHelper::statusLineOutput(test::readFixture("claude-code/statusline/i_manual_allow.last.json")), "");
    // The rate limits here are readable, but nesting too deep elsewhere in the payload still
    // empties the line.
    EXPECT_EQ(HookHelper::statusLineOutput(R"({"rate_limits":{"five_hour":{"used_percentage":41.6}},"x":)" +
                                           test::nestedJSON(30000) + "}"),
              "");
}
