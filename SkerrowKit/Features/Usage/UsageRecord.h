#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string_view>

namespace skerrow {

/// One assistant message with token usage, read from a transcript line. So far only its shared timestamp reader,
/// which the status-line rate limits use as well.
struct UsageRecord {
    /// A transcript or report timestamp: `fastUTC` first, then ISO 8601 with a fraction, then without one.
    /// The slower forms accept "Z" or a "+HH:MM"/"-HH:MM" offset.
    static std::optional<Date> parseDate(std::string_view text);

    /// "YYYY-MM-DDTHH:MM:SS[.fraction]Z" read by hand. The day is not checked against the month's length:
    /// 31 February counts as 3 March.
    static std::optional<Date> fastUTC(std::string_view text);
};

}  // namespace skerrow
