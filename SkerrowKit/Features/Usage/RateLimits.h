#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The account's rate limits as Claude Code hands them to its status-line command: how much of the five-hour and
/// the seven-day window is used, and when each renews.
struct RateLimits {
    struct Window {
        double usedPercentage = 0;
        std::optional<Date> resetsAt;
        bool operator==(const Window&) const = default;
    };

    std::optional<Window> fiveHour;
    std::optional<Window> sevenDay;

    bool operator==(const RateLimits&) const = default;

    /// The rate limits of one hook socket message; nothing unless it is a JSON object whose "rate_limits" object
    /// holds at least one readable window (so every hook event gives nothing). Percentages are limited to 0...100.
    static std::optional<RateLimits> parse(std::string_view statusLine);

    /// "5h 42% · 7d 13%": the present windows, rounded half away from zero; empty without windows.
    std::string statusText() const;
};

/// The three ways the usage views word a renewal.
enum class ResetWording { resets, renews, bare };

/// "renova em 2 h 5 min" and the like: the whole minutes until `until`, never negative.
std::string resetLabel(Date until, Date now, ResetWording wording);

}  // namespace skerrow
