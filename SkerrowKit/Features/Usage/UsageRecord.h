#pragma once

#include "SkerrowKit/Support/Date.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace skerrow {

/// One assistant message with token usage, read from a Claude Code transcript line. Its identity is kept as a
/// hash only, so a record is six fixed-size values.
struct UsageRecord {
    /// The most a count may hold; anything beyond counts 0, so no sum of a few million records overflows.
    static constexpr std::int64_t maxCount = 1'000'000'000'000;

    std::uint64_t key = 0;
    Date timestamp;
    std::int64_t input = 0;
    std::int64_t output = 0;
    std::int64_t cacheCreation = 0;
    std::int64_t cacheRead = 0;

    UsageRecord() = default;
    /// The key text is hashed with `keyHash`.
    UsageRecord(std::string_view keyText, Date timestamp, std::int64_t input, std::int64_t output,
                std::int64_t cacheCreation, std::int64_t cacheRead);

    std::int64_t total() const { return input + output + cacheCreation + cacheRead; }
    bool operator==(const UsageRecord&) const = default;

    /// The record of one line (without its line feed): a JSON object of type "assistant" with a message holding
    /// usage and a readable timestamp; nothing for anything else. The key text is the message id (else the uuid,
    /// else the timestamp text), "|", and the request id.
    static std::optional<UsageRecord> parse(std::string_view line);

    /// 64-bit FNV-1a over the bytes.
    static std::uint64_t keyHash(std::string_view text);

    /// A transcript or report timestamp: `fastUTC` first, then ISO 8601 with a fraction, then without one.
    /// The slower forms accept "Z" or a "+HH:MM"/"-HH:MM" offset.
    static std::optional<Date> parseDate(std::string_view text);

    /// "YYYY-MM-DDTHH:MM:SS[.fraction]Z" read by hand. The day is not checked against the month's length:
    /// 31 February counts as 3 March.
    static std::optional<Date> fastUTC(std::string_view text);
};

}  // namespace skerrow
