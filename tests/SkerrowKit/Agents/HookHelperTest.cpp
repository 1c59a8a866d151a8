#include "SkerrowKit/Agents/HookHelper.h"

#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

using namespace skerrow;

TEST(HookHelper, controllingTTYFromProcStat)
{
    struct Case {
        const char* stat;
        std::optional<std::string> tty;
    };
    const Case cases[] = {
        {"4242 (brimlet-hook) S 4200 4242 4100 34816 4242 4194304 0", "/dev/pts/0"},   // 136 << 8
        {"4242 (brimlet-hook) S 4200 4242 4100 34819 4242 4194304 0", "/dev/pts/3"},
        {"4242 (a) b) c) R 1 2 3 1083392 5", "/dev/pts/256"},  // minor 256 in the high bits
        {"77 (bash) S 1 77 77 1026 77 0", "/dev/tty2"},
        {"77 (daemon) S 1 77 77 0 -1 0", std::nullopt},           // no controlling terminal
        {"77 (serial) S 1 77 77 1088 77 0", std::nullopt},        // ttyS0: major 4, minor 64
        {"77 (x) S 1 77", std::nullopt},
        {"garbage", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stat);
        EXPECT_EQ(HookHelper::controllingTTY(c.stat), c.tty);
    }
}

TEST(HookHelper, messageAddsTheKnownPlaceAndTellsWhetherItWaits)
{
    const std::string permission = test::readFixture("claude-code/events/PermissionRequest/i_manual_nothing.Bash.json");
    const auto full = HookHelper::message(permission, {"net.kovidgoyal.kitty", "/dev/pts/4", "cli"});
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->waitsForDecision);
    auto expected = nlohmann::json::parse(permission);
    expected["skerrow_terminal"] = "net.kovidgoyal.kitty";
    expected["skerrow_tty"] = "/dev/pts/4";
    expected["skerrow_entrypoint"] = "cli";
    EXPECT_EQ(nlohmann::json::parse(full->bytes), expected);

    const std::string stop = test::readFixture("claude-code/events/Stop/i_manual_nothing.json");
    const auto bare = HookHelper::message(stop, {});
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->waitsForDecision);
    EXPECT_EQ(nlohmann::json::parse(bare->bytes), nlohmann::json::parse(stop));

    const std::string tooDeep =
        R"({"hook_event_name":"PermissionRequest","session_id":"s1","tool_input":)" + test::nestedJSON(30000) + "}";
    for (const std::string payload : {"", "[1]", "{\"hook_event_name\":", "\"PermissionRequest\"", tooDeep.c_str()}) {
        SCOPED_TRACE(payload.substr(0, 80));
        EXPECT_FALSE(HookHelper::message(payload, {}));
    }
    EXPECT_FALSE(HookHelper::message(R"({"hook_event_name":"permissionrequest"})", {})->waitsForDecision);
}

TEST(HookHelper, onlyAnAnsweredPermissionRequestPrints)
{
    const std::string allow =
        R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})";
    struct Case {
        bool waits;
        const char* reply;
        std::string output;
    };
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
    EXPECT_EQ(HookHelper::statusLineOutput(
                  R"({"model":{},"rate_limits":{"five_hour":{"used_percentage":41.6},)"
                  R"("seven_day":{"used_percentage":12.5}}})"),
              "5h 42% · 7d 13%");
    EXPECT_EQ(HookHelper::statusLineOutput(test::readFixture("claude-code/statusline/i_manual_allow.last.json")), "");
    EXPECT_EQ(HookHelper::statusLineOutput(R"({"rate_limits":{"five_hour":{"used_percentage":41.6}},"x":)" +
                                           test::nestedJSON(30000) + "}"),
              "");
}
