/*
 * Checks the parsing of a Claude plan usage reply into a list of windows. Fixed windows come first
 * in a set order, followed by weekly limits for single models taken from a separate list. Shares
 * are clamped to 0 to 100, and a reply that yields no window gives no result at all. The two
 * helpers make expected dates and flatten windows to text, so that order, ids and titles compare
 * in one step.
 */
#include "SkerrowKit/Features/Usage/PlanUsage.h"

#include "SkerrowKit/Features/Usage/UsageRecord.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

using Window = PlanUsage::Window;

// The result is dereferenced unchecked, so the text must be a date that parseDate can read.
Date at(const char* text) { return *UsageRecord::parseDate(text); }

std::vector<std::string> titles(const std::optional<PlanUsage>& usage)
{
    // Stays empty when there is no usage, so a failed parse shows up as a mismatch instead of a
    // crash.
    std::vector<std::string> result;
    if (usage) {
        for (const Window& window : usage->windows) result.push_back(window.id + " " + window.title);
    }
    return result;
}

}  // namespace

TEST(PlanUsage, parseReadsTheFixedWindowsInTheirOrderWithClampedSharesAndResetTimes)
{
    // The keys are out of order on purpose; the result follows the fixed order. A utilization of
    // true counts as 1, 104.2 and -3 are clamped, and text such as "40" drops its window.
    const auto usage = PlanUsage::parse(R"({"seven_day_sonnet":{"utilization":true,"resets_at":null},)"
                                        R"("five_hour":{"utilization":104.2,"resets_at":"2025-03-10T15:00:00.123Z"},)"
                                        R"("seven_day":{"utilization":-3,"resets_at":"2025-03-12T08:00:00+00:00"},)"
                                        R"("seven_day_opus":{"utilization":"40"},"extra_usage":{"utilization":9}})");
    ASSERT_TRUE(usage);
    EXPECT_EQ(usage->windows, (std::vector<Window>{
                                  {"five_hour", "Sessão", 100, at("2025-03-10T15:00:00.123Z")},
                                  {"seven_day", "Semanal", 0, at("2025-03-12T08:00:00Z")},
                                  {"seven_day_sonnet", "Sonnet semanal", 1, std::nullopt},
                              }));
    // Only text is read as a reset time here; a number leaves the window without one.
    const auto numberReset = PlanUsage::parse(R"({"five_hour":{"utilization":42,"resets_at":1760000000}})");
    ASSERT_TRUE(numberReset);
    EXPECT_EQ(numberReset->windows, (std::vector<Window>{{"five_hour", "Sessão", 42, std::nullopt}}));
}

TEST(PlanUsage, parseGivesNothingWithoutAWindow)
{
    // The last body has a well-formed limit that is switched off, which counts as no window.
    for (const char* body : {"", "[]", "{}", "not json", R"({"five_hour":null,"seven_day":{"utilization":null}})",
                             R"({"limits":[{"kind":"weekly_scoped","is_active":false,"percent":5,)"
                             R"("scope":{"model":{"display_name":"Haiku"}}}]})"}) {
        EXPECT_EQ(PlanUsage::parse(body), std::nullopt) << body;
    }
}

TEST(PlanUsage, perModelLimitsFollowTheFixedWindowsWithoutRepeatingATitle)
{
    // Opus repeats the title of a fixed window and the second Haiku that of the first, so both are
    // skipped. Sol is inactive, Lua is not weekly and one name is empty. For Mar, "no" is not a
    // boolean and does not switch it off, and the id 7 is not text, so the display name forms the
    // id.
    const auto usage = PlanUsage::parse(
        R"({"seven_day_opus":{"utilization":10},"limits":[)"
        R"({"kind":"weekly_scoped","percent":70,"scope":{"model":{"id":"claude-opus","display_name":"Opus"}}},)"
        R"({"kind":"weekly_scoped","utilization":33,"resets_at":"2025-03-12T08:00:00Z",)"
        R"("scope":{"model":{"id":"claude-haiku-4","display_name":"Haiku"}}},)"
        R"({"kind":"weekly_scoped","percent":99,"scope":{"model":{"id":"other","display_name":"Haiku"}}},)"
        R"({"kind":"weekly_scoped","is_active":false,"percent":5,"scope":{"model":{"display_name":"Sol"}}},)"
        R"({"kind":"daily","percent":5,"scope":{"model":{"display_name":"Lua"}}},)"
        R"({"kind":"weekly_scoped","percent":5,"scope":{"model":{"display_name":""}}},)"
        R"({"kind":"weekly_scoped","is_active":"no","percent":120,"scope":{"model":{"id":7,"display_name":"Mar"}}}]})");
    EXPECT_EQ(titles(usage), (std::vector<std::string>{"seven_day_opus Opus semanal",
                                                       "model:claude-haiku-4 Haiku semanal", "model:Mar Mar semanal"}));
    EXPECT_EQ(usage->windows[1].resetsAt, at("2025-03-12T08:00:00Z"));
    // The share comes from percent, capped from 120.
    EXPECT_EQ(usage->windows[2].usedPercentage, 100);
}

TEST(PlanUsage, oneLimitThatIsNoObjectDropsEveryLimitButNotTheFixedWindows)
{
    // The stray 3 discards the valid Haiku entry before it as well, while five_hour is read on its
    // own and stays.
    const auto usage = PlanUsage::parse(
        R"({"five_hour":{"utilization":42},"limits":[)"
        R"({"kind":"weekly_scoped","percent":70,"scope":{"model":{"display_name":"Haiku"}}},3]})");
    EXPECT_EQ(titles(usage), (std::vector<std::string>{"five_hour Sessão"}));
}
