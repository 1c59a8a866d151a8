/*
 * Checks the arithmetic behind the usage refresh setting: a stored number becomes an interval, the
 * interval and the last fetch give the next one, and a rate-limit header gives the end of a block.
 * The two time functions meet in nextFetch, whose third argument is a block end such as
 * blockedUntil returns. The tests pass `now` in as a value, so no result hangs on the clock.
 */
#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(UsageRefreshInterval, theChoicesInOrderWithTheirSecondsAndTitles)
{
    const std::pair<int, const char*> expected[] = {
        {0, "Só quando eu pedir"}, {60, "A cada 1 min"},   {120, "A cada 2 min"},
        {300, "A cada 5 min"},     {900, "A cada 15 min"}, {1800, "A cada 30 min"},
    };
    // This has to stop the test on failure, because the loop indexes allCases by the length of
    // `expected`.
    ASSERT_EQ(UsageRefreshIntervals::allCases.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(UsageRefreshIntervals::seconds(UsageRefreshIntervals::allCases[i]), expected[i].first);
        EXPECT_EQ(UsageRefreshIntervals::title(UsageRefreshIntervals::allCases[i]), expected[i].second);
    }
    EXPECT_EQ(UsageRefreshIntervals::seconds(UsageRefreshIntervals::default_), 300);
}

TEST(UsageRefreshInterval, theCodexTextsNameTheServerTheyTalkTo)
{
    EXPECT_EQ(PlanUsageSettings::codexRemoteHelp(),
              "Lê o login do Codex em ~/.codex/auth.json e envia o token ao chatgpt.com, o mesmo servidor que o Codex "
              "já usa. Não guarda o token nem grava em ~/.codex.");
    EXPECT_EQ(PlanUsageSettings::codexRemoteConfirmation(),
              "O Brimlet vai ler ~/.codex/auth.json e enviar o seu token ao chatgpt.com (chatgpt.com/backend-api/wham/"
              "usage), o mesmo servidor que o Codex já usa, no intervalo escolhido abaixo. O token não é guardado nem "
              "gravado, e nada é escrito em ~/.codex. Desligar para as leituras e os pedidos.");
}

TEST(UsageRefreshInterval, theStoredValueIsACaseOrTheDefault)
{
    // Only an exact match picks a case. Both 45 and 60.5 give the default of five minutes instead
    // of the nearest interval, while a stored 0 is a real choice and differs from nothing stored.
    const std::pair<std::optional<double>, UsageRefreshInterval> cases[] = {
        {std::nullopt, UsageRefreshInterval::fiveMinutes},
        {0, UsageRefreshInterval::manual},
        {60, UsageRefreshInterval::oneMinute},
        {300, UsageRefreshInterval::fiveMinutes},
        {45, UsageRefreshInterval::fiveMinutes},
        {1800, UsageRefreshInterval::thirtyMinutes},
        {60.5, UsageRefreshInterval::fiveMinutes},
    };
    for (const auto& [stored, expected] : cases) EXPECT_EQ(UsageRefreshIntervals::fromStored(stored), expected);
    // An unknown number gives nothing here; falling back to the default is left to fromStored.
    EXPECT_EQ(UsageRefreshIntervals::fromSeconds(45), std::nullopt);
    EXPECT_EQ(UsageRefreshIntervals::fromSeconds(900), UsageRefreshInterval::fifteenMinutes);
}

TEST(UsageRefreshInterval, theNextFetchIsAnIntervalAfterTheLastButNotBeforeTheBlockEnds)
{
    const Date ten{36'000};
    const Date now = ten + 60;
    using I = UsageRefreshInterval;
    EXPECT_EQ(UsageRefreshIntervals::nextFetch(I::fiveMinutes, std::nullopt, std::nullopt, now), now);
    // The later time wins: 36,000 + 900 is 36,900, but the block runs to 37,200. In the next check
    // it ends at 36,060, so the interval decides.
    EXPECT_EQ(UsageRefreshIntervals::nextFetch(I::fifteenMinutes, ten, ten + 1200, now), ten + 1200);
    EXPECT_EQ(UsageRefreshIntervals::nextFetch(I::fifteenMinutes, ten, ten + 60, now), ten + 900);
    EXPECT_EQ(UsageRefreshIntervals::nextFetch(I::oneMinute, std::nullopt, now + 5, now), now + 5);
    EXPECT_EQ(UsageRefreshIntervals::nextFetch(I::manual, ten, ten + 1200, now), std::nullopt);
}

TEST(UsageRefreshInterval, aRateLimitBlocksForItsRetryAfterSecondsWithinAnHour)
{
    const Date now{1'000};
    // A missing, unreadable, zero or negative wait becomes 300 seconds, and a wait above an hour
    // is cut to 3600. Spaces and tabs around the number are dropped, but a line feed makes it
    // unreadable.
    const std::pair<std::optional<std::string>, TimeInterval> cases[] = {
        {std::nullopt, 300}, {" 120 ", 120}, {"\t90\t", 90}, {"0", 300},      {"-5", 300},
        {"7200", 3600},      {"1.5", 1.5},   {"+30", 30},    {"1e999", 3600}, {"-1e999", 300},
        {"nan", 300},        {"", 300},      {"12s", 300},   {"120\n", 300},  {"Wed, 21 Oct 2025 07:28:00 GMT", 300},
    };
    for (const auto& [header, wait] : cases) {
        EXPECT_EQ(UsageRefreshIntervals::blockedUntil(header, now), now + wait) << header.value_or("(none)");
    }
}
