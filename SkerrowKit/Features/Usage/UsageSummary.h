#pragma once

#include "SkerrowKit/Features/Usage/UsageRecord.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The local token estimate: the running five-hour block and the last seven days, each as all tokens and as
/// output tokens.
struct UsageSummary {
    static constexpr TimeInterval blockLength = 18'000;
    static constexpr TimeInterval weekLength = 604'800;

    /// The start of a calendar hour; present exactly when a block runs at the time of the summary.
    std::optional<Date> blockStart;
    std::optional<Date> blockEnd;
    std::int64_t blockTokens = 0;
    std::int64_t blockOutput = 0;
    std::int64_t weekTokens = 0;
    std::int64_t weekOutput = 0;

    bool operator==(const UsageSummary&) const = default;

    /// Sorts by time (stably), keeps the earliest record of each key, and adds up. A block opens at the start of
    /// the local hour of the first record not inside the previous block. Sums stop at the largest 64-bit value
    /// instead of overflowing.
    static UsageSummary make(const std::vector<UsageRecord>& records, Date now, const Calendar& calendar);

    /// The short figure of the cards: "999", "1,5 mil", "2,5 M", "1,2 bi".
    static std::string compact(std::int64_t n);
};

/// What the local cards show.
enum class UsageLocalState { loading, empty, data };

namespace UsageLocalStates {

UsageLocalState of(bool hasSummary, bool scanning);
/// Whether the local cards have nothing to show.
bool isBlank(const std::optional<UsageSummary>& summary, bool scanning);

}  // namespace UsageLocalStates
}  // namespace skerrow
