/*
 * Checks the rate limits found in a status message: parsing them, writing them as one short line
 * and describing when a window renews. Parsing accepts several forms of reset time and gives
 * nothing unless at least one window has a numeric share. The short line lists only the windows
 * present, the five-hour one first. The renewal label depends on the time left and on the wording
 * asked for, with now passed in.
 */
#include "SkerrowKit/Features/Usage/RateLimits.h"

#include "tests/support/TestSupport.h"

using namespace skerrow;

namespace {

// Without a second argument the window has no reset time, which is not the same as a reset at 0.
RateLimits::Window window(double used, std::optional<double> resets = std::nullopt)
{
    RateLimits::Window w;
    w.usedPercentage = used;
    if (resets) w.resetsAt = Date{*resets};
    return w;
}

}  // namespace

TEST(RateLimits, parseReadsReportsAndRefusesEverythingElse)
{
    struct Case {
        const char* name;
        const char* message;
        std::optional<RateLimits> expected;
    };
    // The number and the ISO text in the first row are the same instant, so both windows expect
    // 1760000000. A value as large as 1760000000000 is taken as milliseconds and divided by 1000,
    // while 10000000000 is still read as seconds. An unreadable reset costs only the time, but a
    // share given as text, like "4", costs the whole window.
    const Case cases[] = {
        {"both windows",
         R"({"rate_limits":{"five_hour":{"used_percentage":41.6,"resets_at":1760000000},)"
         R"("seven_day":{"used_percentage":12.5,"resets_at":"2025-10-09T08:53:20Z"}}})",
         RateLimits{window(41.6, 1760000000), window(12.5, 1760000000)}},
        {"only seven days", R"({"rate_limits":{"seven_day":{"used_percentage":3}}})",
         RateLimits{std::nullopt, window(3)}},
        {"clamped", R"({"rate_limits":{"five_hour":{"used_percentage":120},"seven_day":{"used_percentage":-1}}})",
         RateLimits{window(100), window(0)}},
        {"milliseconds", R"({"rate_limits":{"five_hour":{"used_percentage":1,"resets_at":1760000000000}}})",
         RateLimits{window(1, 1760000000), std::nullopt}},
        {"ten billion still seconds", R"({"rate_limits":{"five_hour":{"used_percentage":1,"resets_at":10000000000}}})",
         RateLimits{window(1, 10000000000.0), std::nullopt}},
        {"unreadable reset kept without time",
         R"({"rate_limits":{"five_hour":{"used_percentage":1,"resets_at":""},)"
         R"("seven_day":{"used_percentage":2,"resets_at":true}}})",
         RateLimits{window(1), window(2)}},
        {"window without a number", R"({"rate_limits":{"five_hour":{"used_percentage":"4"},"seven_day":{"x":1}}})",
         std::nullopt},
        {"hook event", R"({"hook_event_name":"Stop","session_id":"s1"})", std::nullopt},
        {"rate limits not an object", R"({"rate_limits":[1]})", std::nullopt},
        {"top level array", R"([{"rate_limits":{"five_hour":{"used_percentage":1}}}])", std::nullopt},
        {"garbage", "{\"rate_limits\":{", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RateLimits::parse(c.message), c.expected);
    }
}

TEST(RateLimits, statusTextRoundsHalvesAwayFromZero)
{
    struct Case {
        RateLimits limits;
        const char* text;
    };
    // The halves 12.5 and 0.5 tell the rounding apart: rounding to even would give 12 and 0, not
    // 13 and 1. A share of 0 is still written, and no windows at all give an empty text.
    const Case cases[] = {
        {{window(41.6), window(12.5)}, "5h 42% · 7d 13%"},
        {{window(0.5), std::nullopt}, "5h 1%"},
        {{std::nullopt, window(99.5)}, "7d 100%"},
        {{window(0.4), window(0)}, "5h 0% · 7d 0%"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.limits.statusText(), c.text);
    }
}

TEST(RateLimits, resetLabelPicksTheFormByWholeMinutes)
{
    const Date now{1'000'000};
    struct Case {
        double secondsLeft;
        ResetWording wording;
        const char* text;
    };
    // Seconds are dropped first, so 59 min 59 s reads as 59 min. Hours start at 60 minutes and
    // days at 1440, and from there minutes are left out: 3000 is 2 days of 1440 plus 120 minutes,
    // hence "2 d 2 h". A time already past counts as 0 minutes.
    const Case cases[] = {
        {59 * 60 + 59, ResetWording::renews, "renova em 59 min"},
        {3600, ResetWording::renews, "renova em 1 h 0 min"},
        {1439 * 60, ResetWording::renews, "renova em 23 h 59 min"},
        {1440 * 60, ResetWording::renews, "renova em 1 d 0 h"},
        {3000 * 60, ResetWording::renews, "renova em 2 d 2 h"},
        {30, ResetWording::renews, "renova em 0 min"},
        {-600, ResetWording::renews, "renova em 0 min"},
        {125 * 60, ResetWording::resets, "reinicia em 2 h 5 min"},
        {5 * 60, ResetWording::bare, "em 5 min"},
        {1500 * 60, ResetWording::bare, "em 1 d 1 h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The wording changes only the words in front; the bare form keeps just "em" and the time.
        EXPECT_EQ(resetLabel(now + c.secondsLeft, now, c.wording), c.text);
    }
}
