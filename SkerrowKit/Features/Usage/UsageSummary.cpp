/*
 * Adds up token records for the running block and the last week, shortens counts for display and
 * picks the state of the local cards. The sum is one pass over the records in time order, since
 * both the choice among duplicates and the block boundaries depend on what came earlier.
 */
#include "SkerrowKit/Features/Usage/UsageSummary.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <numeric>
#include <unordered_set>

namespace skerrow {
namespace {

// Any overflow gives the largest value, whatever its direction, so this suits counts that are not
// negative.
std::int64_t saturatingAdd(std::int64_t sum, std::int64_t value)
{
    std::int64_t result = 0;
    if (__builtin_add_overflow(sum, value, &result)) return std::numeric_limits<std::int64_t>::max();
    return result;
}

std::string fixed(double value, int precision)
{
    char buffer[64];
    // `to_chars` ignores the locale, so the decimal mark is a point, which `compact` relies on
    // when it swaps in a comma.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision).ptr;
    return std::string(buffer, end);
}

}  // namespace

UsageSummary UsageSummary::make(const std::vector<UsageRecord>& records, Date now, const Calendar& calendar)
{
    // The records stay where they are (the scanner keeps them between scans); their order is sorted instead.
    std::vector<std::uint32_t> order(records.size());
    std::iota(order.begin(), order.end(), 0u);
    // Stable, so among records of the same time and key the first in the list is the one counted.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return records[a].timestamp < records[b].timestamp; });
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(records.size());

    UsageSummary summary;
    std::optional<Date> start;
    std::int64_t blockTokens = 0, blockOutput = 0;
    const Date weekStart = now - weekLength;
    for (const std::uint32_t index : order) {
        const UsageRecord& record = records[index];
        // Comes before the time checks: a key first seen before the week began also shuts out its
        // later copies.
        if (!seen.insert(record.key).second) continue;
        const std::int64_t total = record.total();
        // The week excludes its first instant and includes `now`.
        if (record.timestamp <= now && record.timestamp > weekStart) {
            summary.weekTokens = saturatingAdd(summary.weekTokens, total);
            summary.weekOutput = saturatingAdd(summary.weekOutput, record.output);
        }
        if (record.timestamp > now) continue;
        // A block is measured from its rounded start, not from its first record. With whole-hour
        // offsets, a record at 10:40 opens a block at 10:00, one at 14:59 joins it, and one at
        // 15:00 opens the next.
        if (!start || record.timestamp >= *start + blockLength) {
            start = calendar.startOfHour(record.timestamp).value_or(record.timestamp);
            blockTokens = total;
            blockOutput = record.output;
        } else {
            blockTokens = saturatingAdd(blockTokens, total);
            blockOutput = saturatingAdd(blockOutput, record.output);
        }
    }
    // Only the last block can still be running. If it has ended, the block fields keep their empty
    // and zero defaults.
    if (start && now < *start + blockLength) {
        summary.blockStart = start;
        summary.blockEnd = *start + blockLength;
        summary.blockTokens = blockTokens;
        summary.blockOutput = blockOutput;
    }
    return summary;
}

std::string UsageSummary::compact(std::int64_t n)
{
    double scaled = 0;
    const char* suffix = nullptr;
    if (n >= 1'000'000'000) {
        scaled = static_cast<double>(n) / 1e9;
        suffix = " bi";
    } else if (n >= 1'000'000) {
        scaled = static_cast<double>(n) / 1e6;
        suffix = " M";
    } else if (n >= 1'000) {
        scaled = static_cast<double>(n) / 1e3;
        suffix = " mil";
    } else {
        return std::to_string(n);
    }
    // One decimal below 100, none from there on: 1,234 becomes "1.2", 250,000 becomes "250".
    std::string text = fixed(scaled, scaled >= 100 ? 0 : 1);
    std::replace(text.begin(), text.end(), '.', ',');
    // Drops a zero decimal, so 2,000 reads "2 mil" and not "2,0 mil".
    for (auto at = text.find(",0"); at != std::string::npos; at = text.find(",0")) text.erase(at, 2);
    return text + suffix;
}

UsageLocalState UsageLocalStates::of(bool hasSummary, bool scanning)
{
    // A summary at hand wins over a running scan, so a rescan does not bring back the loading
    // state.
    if (hasSummary) return UsageLocalState::data;
    return scanning ? UsageLocalState::loading : UsageLocalState::empty;
}

bool UsageLocalStates::isBlank(const std::optional<UsageSummary>& summary, bool scanning)
{
    // Without a summary, a running scan may still bring one, so this is not blank yet.
    if (!summary) return !scanning;
    if (!summary->blockStart) return summary->weekTokens < 1;
    return summary->blockTokens < 1 && summary->weekTokens < 1;
}

}  // namespace skerrow
