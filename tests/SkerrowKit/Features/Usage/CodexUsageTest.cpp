/*
 * Checks how Codex usage is read from log lines holding one JSON record each. A line yields up to
 * two windows, primary and secondary, each titled by its length and holding a share clamped to 0
 * to 100. For a whole tail of a log, the last line that gives windows wins, and a window whose
 * renewal time has come is shown as unused. The tests build their lines around a fixed instant,
 * with renewals one hour and two days after it.
 */
#include "SkerrowKit/Features/Usage/CodexUsage.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

using Window = PlanUsage::Window;
using Windows = std::vector<Window>;

const Date now{1'741'435'200};

// Builds one log line with the limits either inside the payload or at the top level.
// std::to_string writes 42.5 as 42.500000, which parses back to the same number.
std::string record(double primary, double secondary, bool inPayload = true)
{
    const std::string limits = R"("rate_limits":{"primary":{"used_percent":)" + std::to_string(primary) +
                               R"(,"window_minutes":300,"resets_at":)" + std::to_string(now.secondsSince1970 + 3600) +
                               R"(},"secondary":{"used_percent":)" + std::to_string(secondary) +
                               R"(,"window_minutes":10080,"resets_at":)" +
                               std::to_string(now.secondsSince1970 + 172800) + "}}";
    if (!inPayload) return R"({"type":"token_count",)" + limits + "}";
    return R"({"timestamp":"2025-03-08T11:00:00Z","type":"event_msg","payload":{"type":"token_count",)" + limits + "}}";
}

}  // namespace

TEST(CodexUsage, aLengthInMinutesNamesTheWindow)
{
    // The largest unit that divides evenly is used: 1440 is a day and 120 two hours, while 299
    // stays in minutes. A full week has its own word instead of "7 dias", and a length that is
    // absent, zero or negative gives no title.
    const std::pair<std::optional<std::int64_t>, const char*> cases[] = {
        {std::nullopt, ""}, {0, ""},           {-5, ""},     {300, "5 h"},   {10'080, "semanal"},
        {1'440, "1 dias"},  {2'880, "2 dias"}, {120, "2 h"}, {90, "90 min"}, {299, "299 min"},
    };
    for (const auto& [minutes, title] : cases) EXPECT_EQ(CodexUsage::title(minutes), title);
}

TEST(CodexUsage, aWindowNeedsAFiniteUsedShareAndKeepsItsLengthAndRenewal)
{
    struct Case {
        const char* json;
        std::optional<Window> expected;
    };
    // A fractional length is cut, not rounded, so 299.6 gives 299. 1e300 fits no integer and is
    // treated as no length, but the window itself stays.
    const Case cases[] = {
        {R"({"used_percent":42.5,"window_minutes":300,"resets_at":100.5})",
         Window{"w", "Codex 5 h", 42.5, Date{100.5}}},
        {R"({"used_percent":130})", Window{"w", "Codex ", 100, std::nullopt}},
        {R"({"used_percent":-3,"window_minutes":299.6})", Window{"w", "Codex 299 min", 0, std::nullopt}},
        {R"({"used_percent":1,"window_minutes":1e300})", Window{"w", "Codex ", 1, std::nullopt}},
        {R"({"used_percent":"42"})", std::nullopt},
        {R"({"window_minutes":300})", std::nullopt},
        {"[]", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto value = nlohmann::json::parse(c.json);
        EXPECT_EQ(CodexUsage::window(&value, "w"), c.expected) << c.json;
    }
    // A null pointer stands for a key that is not there.
    EXPECT_EQ(CodexUsage::window(nullptr, "w"), std::nullopt);
}

TEST(CodexUsage, aLineGivesItsPrimaryAndSecondaryWindowsFromThePayloadOrTheTopLevel)
{
    const Windows expected = {{"codex-primary", "Codex 5 h", 42.5, now + 3600},
                              {"codex-secondary", "Codex semanal", 7, now + 172800}};
    EXPECT_EQ(CodexUsage::parseLine(record(42.5, 7)), expected);
    EXPECT_EQ(CodexUsage::parseLine(record(42.5, 7, false)), expected);
    // A payload object is used alone: it has no limits here, so those at the top level are not
    // read.
    EXPECT_EQ(CodexUsage::parseLine(R"({"payload":{"type":"x"},"rate_limits":{"primary":{"used_percent":1}}})"),
              std::nullopt);
    EXPECT_EQ(CodexUsage::parseLine(R"({"rate_limits":{"primary":{"used_percent":"1"}}})"), std::nullopt);
    // The key's name inside a text value does not make the line a limits record.
    EXPECT_EQ(CodexUsage::parseLine(R"({"text":"\"rate_limits\" is only text here"})"), std::nullopt);
    EXPECT_EQ(CodexUsage::parseLine(R"({"rate_limits":)"), std::nullopt);
    EXPECT_EQ(CodexUsage::parseLine(R"({"rate_limits_x":{"primary":{"used_percent":1}}})"), std::nullopt);
}

TEST(CodexUsage, theLastRecordOfATailWinsAndARenewedWindowReadsZero)
{
    // The first line holds the key but is not JSON, as when a tail starts in mid-line, and the
    // last is valid but has no limits. Both are passed over, leaving the record with 10 and 5 as
    // the latest.
    const std::string tail = "fragment of a cut line\"rate_limits\"\n" + record(80, 60) + "\n\n" + record(10, 5) +
                             "\n" + R"({"type":"event_msg","payload":{"type":"agent_message"}})" + "\n";
    const auto windows = CodexUsage::latest(tail, now);
    ASSERT_TRUE(windows);
    EXPECT_EQ((*windows)[0].usedPercentage, 10);
    EXPECT_EQ((*windows)[1].usedPercentage, 5);

    // The primary window renews exactly at now + 3600, so it reads 0 and loses its reset time,
    // while the secondary is untouched. One second earlier it still reads 10.
    EXPECT_EQ(CodexUsage::latest(record(10, 5), now + 3600),
              (Windows{{"codex-primary", "Codex 5 h", 0, std::nullopt},
                       {"codex-secondary", "Codex semanal", 5, now + 172800}}));
    EXPECT_EQ((*CodexUsage::latest(record(10, 5), now + 3599))[0].usedPercentage, 10);
    EXPECT_EQ(CodexUsage::latest("{}\nno json\n", now), std::nullopt);
    EXPECT_EQ(CodexUsage::latest("", now), std::nullopt);
}
