#pragma once

#include "SkerrowKit/Support/Date.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// How often the plan usage is read from the agents' accounts; the raw value is a number of seconds, 0 for only
/// when the user asks.
enum class UsageRefreshInterval {
    manual = 0,
    oneMinute = 60,
    twoMinutes = 120,
    fiveMinutes = 300,
    fifteenMinutes = 900,
    thirtyMinutes = 1800,
};

namespace UsageRefreshIntervals {

inline constexpr std::string_view storageKey = "usageRefreshInterval";
inline constexpr UsageRefreshInterval default_ = UsageRefreshInterval::fiveMinutes;
inline constexpr std::array<UsageRefreshInterval, 6> allCases = {
    UsageRefreshInterval::manual,      UsageRefreshInterval::oneMinute,      UsageRefreshInterval::twoMinutes,
    UsageRefreshInterval::fiveMinutes, UsageRefreshInterval::fifteenMinutes, UsageRefreshInterval::thirtyMinutes,
};

/// The wait after a rate-limited reply that gives no usable Retry-After, and the longest wait one may ask.
inline constexpr TimeInterval rateLimitBackoff = 300;
inline constexpr TimeInterval longestRateLimit = 3600;

constexpr int seconds(UsageRefreshInterval interval) { return static_cast<int>(interval); }
std::string title(UsageRefreshInterval interval);

/// The case of exactly these seconds.
std::optional<UsageRefreshInterval> fromSeconds(double seconds);
/// The stored preference: a value that is missing, not a whole number or no case gives the default.
UsageRefreshInterval fromStored(std::optional<double> stored);

/// When the next automatic fetch is due: the last fetch plus the interval (now when there was none), but not
/// before the block ends; nothing for `manual`.
std::optional<Date> nextFetch(UsageRefreshInterval interval, std::optional<Date> lastFetch,
                              std::optional<Date> blockedUntil, Date now);
/// Until when a rate-limited fetch must wait: the Retry-After seconds (a number, blanks around it allowed; an
/// HTTP date is not read), at most an hour; 300 s without a positive number.
Date blockedUntil(const std::optional<std::string>& retryAfter, Date now);

}  // namespace UsageRefreshIntervals

/// The switches of the plan usage readings.
namespace PlanUsageSettings {

/// The Claude plan's percentages from the Claude account; off unless switched on.
inline constexpr std::string_view enabledKey = "planUsageEnabled";
/// The Codex percentages from the local session logs; on unless switched off.
inline constexpr std::string_view codexUsageKey = "codexUsageEnabled";
/// The Codex percentages from the Codex account's server; off unless switched on, after a confirmation.
inline constexpr std::string_view codexRemoteKey = "codexRemoteUsageEnabled";
/// The server the Codex account's usage is asked of.
inline constexpr std::string_view codexUsageHost = "chatgpt.com";

/// The help of the Codex account switch and its confirmation's message, naming the server.
std::string codexRemoteHelp();
std::string codexRemoteConfirmation();

}  // namespace PlanUsageSettings
}  // namespace skerrow
