/*
 * Checks the reading of Codex usage from a server: the login file, the reply body, and the state
 * that decides when to ask and what to keep. A request starts with begin, which marks it in flight
 * and returns a generation; finish takes that generation back together with the outcome. An answer
 * whose generation was overtaken by a reset is ignored, so late replies cannot bring old figures
 * back. Time is passed in throughout, so one fixed instant serves all cases.
 */
#include "SkerrowKit/Features/Usage/CodexRemoteUsage.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

using Window = PlanUsage::Window;
using Windows = std::vector<Window>;
using Outcome = CodexRemoteState::Outcome;
using Kind = Outcome::Kind;
using I = UsageRefreshInterval;

const Date now{1'741'435'200};

}  // namespace

TEST(CodexRemoteUsage, theLoginNeedsATokenAndKeepsANonEmptyAccount)
{
    using Auth = CodexRemoteUsage::Auth;
    // An account that is empty or not text is left empty instead of refusing the login, whereas
    // the token must be non-empty text.
    EXPECT_EQ(CodexRemoteUsage::parseAuth(R"({"tokens":{"access_token":"t","account_id":"acc","id_token":"x"}})"),
              (Auth{"t", "acc"}));
    EXPECT_EQ(CodexRemoteUsage::parseAuth(R"({"tokens":{"access_token":"t","account_id":""}})"), (Auth{"t", {}}));
    EXPECT_EQ(CodexRemoteUsage::parseAuth(R"({"tokens":{"access_token":"t","account_id":5}})"), (Auth{"t", {}}));
    for (const char* bytes : {R"({"tokens":{"access_token":""}})", R"({"tokens":{"access_token":3}})",
                              R"({"tokens":"t"})", R"({"OPENAI_API_KEY":"k"})", "[]", "x"}) {
        EXPECT_EQ(CodexRemoteUsage::parseAuth(bytes), std::nullopt) << bytes;
    }
}

TEST(CodexRemoteUsage, aReplyIsShapedAsALogRecord)
{
    // Window lengths arrive in seconds: 18000 / 60 gives 300 minutes, shown as "5 h", and 604800
    // gives 10080, shown as "semanal". A relative reset is added to now, while reset_at is already
    // an absolute time.
    EXPECT_EQ(CodexRemoteUsage::parse(
                  R"({"plan_type":"plus","rate_limit":{"allowed":true,)"
                  R"("primary_window":{"used_percent":20,"limit_window_seconds":18000,"reset_after_seconds":600},)"
                  R"("secondary_window":{"used_percent":55,"limit_window_seconds":604800,"reset_at":1741500000}}})",
                  now),
              (Windows{{"codex-primary", "Codex 5 h", 20, now + 600},
                       {"codex-secondary", "Codex semanal", 55, Date{1741500000}}}));
    // The log's shape, with a renewal long past that the server's reader leaves as it is.
    EXPECT_EQ(CodexRemoteUsage::parse(R"({"rate_limits":{"primary":{"used_percent":3,"window_minutes":90,)"
                                      R"("resets_at":5},"secondary":{"used_percent":4}}})",
                                      now),
              (Windows{{"codex-primary", "Codex 90 min", 3, Date{5}}, {"codex-secondary", "Codex ", 4, std::nullopt}}));
    // 90 seconds is 1.5 minutes and shows as 2; a length of 0 leaves the title without one.
    EXPECT_EQ(
        CodexRemoteUsage::parse(R"({"rate_limit":{"primary_window":{"used_percent":1,"limit_window_seconds":90},)"
                                R"("secondary_window":{"used_percent":2,"limit_window_seconds":0}}})",
                                now),
        (Windows{{"codex-primary", "Codex 2 min", 1, std::nullopt}, {"codex-secondary", "Codex ", 2, std::nullopt}}));
}

TEST(CodexRemoteUsage, aPresentKeyThatIsNoObjectDoesNotFallBack)
{
    // The newer key wins by being present, even when it holds null or a number, so the older key
    // beside it is not consulted.
    for (const char* body : {R"({"rate_limit":null,"rate_limits":{"primary":{"used_percent":1}}})",
                             R"({"rate_limit":{"primary_window":3,"primary":{"used_percent":1}}})",
                             R"({"rate_limit":{}})", "{}", "[]", "nope"}) {
        EXPECT_EQ(CodexRemoteUsage::parse(body, now), std::nullopt) << body;
    }
}

TEST(CodexRemoteState, asksWhenEnabledDueAndNotBlocked)
{
    CodexRemoteState state;
    EXPECT_TRUE(state.shouldFetch(true, false, I::fiveMinutes, now));
    // The second argument makes a manual interval ask, but it overrides neither the off switch,
    // nor the spacing of a timed interval, nor a block, nor a request in flight.
    EXPECT_FALSE(state.shouldFetch(false, true, I::fiveMinutes, now));
    EXPECT_FALSE(state.shouldFetch(true, false, I::manual, now));
    EXPECT_TRUE(state.shouldFetch(true, true, I::manual, now));
    // 200 s have passed, fewer than the 300 of the interval; 100 s later it is exactly 300 and the
    // fetch is due.
    state.fetchedAt = now - 200;
    EXPECT_FALSE(state.shouldFetch(true, true, I::fiveMinutes, now));
    EXPECT_TRUE(state.shouldFetch(true, false, I::fiveMinutes, now + 100));
    state.blockedUntil = now + 150;
    EXPECT_FALSE(state.shouldFetch(true, true, I::manual, now + 100));
    // The block ends at its own instant, not one second after it.
    EXPECT_TRUE(state.shouldFetch(true, false, I::fiveMinutes, now + 150));
    // Nothing has finished this request, so even a manual ask long after the block is held back.
    state.begin();
    EXPECT_FALSE(state.shouldFetch(true, true, I::manual, now + 1000));
}

TEST(CodexRemoteState, finishAppliesOnlyTheCurrentGenerationWhileOn)
{
    const Windows windows = {{"codex-primary", "Codex 5 h", 20, std::nullopt}};
    CodexRemoteState state;
    EXPECT_TRUE(state.finish({Kind::ok, windows, {}}, state.begin(), true, now));
    EXPECT_EQ(state.windows, windows);
    EXPECT_EQ(state.fetchedAt, now);

    // Being rate limited keeps the last windows and their fetch time and only adds the block.
    EXPECT_TRUE(state.finish({Kind::rateLimited, {}, now + 120}, state.begin(), true, now + 10));
    EXPECT_EQ(state.windows, windows);
    EXPECT_EQ(state.fetchedAt, now);
    EXPECT_EQ(state.blockedUntil, now + 120);

    // Without a login the old figures must go. The fetch time moves on, but the earlier block
    // stays.
    EXPECT_TRUE(state.finish({Kind::noLogin, {}, {}}, state.begin(), true, now + 20));
    EXPECT_TRUE(state.windows.empty());
    EXPECT_EQ(state.fetchedAt, now + 20);
    EXPECT_EQ(state.blockedUntil, now + 120);

    // The reset makes this generation out of date, so finish returns false and must leave the
    // state exactly as the reset left it.
    const auto before = state.begin();
    state.reset();
    const CodexRemoteState afterReset = state;
    EXPECT_FALSE(state.finish({Kind::ok, windows, {}}, before, true, now + 30));
    EXPECT_EQ(state, afterReset);
}

TEST(CodexRemoteState, anAnswerArrivingWhileSwitchedOffStillEndsTheRequest)
{
    // Switched off during the first request and on again before the next refresh: the reset of the switch-off
    // never ran, since nothing was shown yet, so only the answer itself can free the source.
    CodexRemoteState state;
    const auto generation = state.begin();
    // The generation is current but the source is off: the windows are discarded and the in-flight
    // mark is still cleared, or no later fetch could start.
    EXPECT_FALSE(
        state.finish({Kind::ok, {{"codex-primary", "Codex 5 h", 20, std::nullopt}}, {}}, generation, false, now));
    EXPECT_TRUE(state.windows.empty());
    EXPECT_FALSE(state.inFlight);
    EXPECT_TRUE(state.shouldFetch(true, false, I::fiveMinutes, now));
}
