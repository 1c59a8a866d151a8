/*
 * Formats moments as UTC text to the second; `backupStamp` reuses `iso8601` and swaps out the
 * colons.
 */
#include "SkerrowKit/Support/Date.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace skerrow {

std::string iso8601(Date date)
{
    // Rounds down, not towards zero: -0.5 becomes -1 and prints as 23:59:59 on 1969-12-31, not as
    // 1970.
    const auto seconds = static_cast<std::time_t>(std::floor(date.secondsSince1970));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];  // room for any year the int fields can hold
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string backupStamp(Date date)
{
    std::string stamp = iso8601(date);
    for (char& c : stamp) {
        if (c == ':') c = '-';
    }
    return stamp;
}

}  // namespace skerrow
