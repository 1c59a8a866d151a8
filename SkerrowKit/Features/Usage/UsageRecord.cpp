#include "SkerrowKit/Features/Usage/UsageRecord.h"

#include <cstdint>

namespace skerrow {
namespace {

bool digitsAt(std::string_view text, std::size_t from, std::size_t count, int& value)
{
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

/// Days from 1970-01-01 in the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, int month, int day)
{
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * ((month + 9) % 12) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

/// "YYYY-MM-DDTHH:MM:SS" at the start of the text, with the ranges of an internet date-time.
std::optional<Fields> dateAndTime(std::string_view text)
{
    if (text.size() < 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') return std::nullopt;
    Fields f;
    if (!digitsAt(text, 0, 4, f.year) || !digitsAt(text, 5, 2, f.month) || !digitsAt(text, 8, 2, f.day) ||
        !digitsAt(text, 11, 2, f.hour) || !digitsAt(text, 14, 2, f.minute) || !digitsAt(text, 17, 2, f.second)) {
        return std::nullopt;
    }
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour > 23 || f.minute > 59 || f.second > 60) {
        return std::nullopt;
    }
    return f;
}

double secondsOf(const Fields& f)
{
    return static_cast<double>(daysFromCivil(f.year, f.month, f.day)) * 86400.0 + f.hour * 3600.0 +
           f.minute * 60.0 + f.second;
}

/// Digits after the decimal point, summed with falling factors; nothing when there are none or a non-digit.
std::optional<double> fraction(std::string_view digits)
{
    if (digits.empty()) return std::nullopt;
    double value = 0, factor = 0.1;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value += (c - '0') * factor;
        factor /= 10;
    }
    return value;
}

/// The ISO 8601 internet date-time: a fraction exactly when `withFraction`, then "Z" or "+HH:MM"/"-HH:MM".
std::optional<Date> internetDateTime(std::string_view text, bool withFraction)
{
    const auto fields = dateAndTime(text);
    if (!fields) return std::nullopt;
    std::size_t at = 19;
    double seconds = secondsOf(*fields);
    if (withFraction) {
        if (at >= text.size() || text[at] != '.') return std::nullopt;
        std::size_t end = at + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        const auto part = fraction(text.substr(at + 1, end - at - 1));
        if (!part) return std::nullopt;
        seconds += *part;
        at = end;
    }
    const std::string_view zone = text.substr(at);
    if (zone == "Z") return Date{seconds};
    int hours = 0, minutes = 0;
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' || !digitsAt(zone, 1, 2, hours) ||
        !digitsAt(zone, 4, 2, minutes) || hours > 23 || minutes > 59) {
        return std::nullopt;
    }
    const double offset = hours * 3600.0 + minutes * 60.0;
    return Date{zone[0] == '+' ? seconds - offset : seconds + offset};
}

}  // namespace

std::optional<Date> UsageRecord::fastUTC(std::string_view text)
{
    if (text.size() < 20 || text.back() != 'Z') return std::nullopt;
    const auto fields = dateAndTime(text);
    if (!fields) return std::nullopt;
    double part = 0;
    if (text.size() == 21) return std::nullopt;
    if (text.size() >= 22) {
        if (text[19] != '.') return std::nullopt;
        const auto digits = fraction(text.substr(20, text.size() - 21));
        if (!digits) return std::nullopt;
        part = *digits;
    }
    return Date{secondsOf(*fields) + part};
}

std::optional<Date> UsageRecord::parseDate(std::string_view text)
{
    if (auto date = fastUTC(text)) return date;
    if (auto date = internetDateTime(text, true)) return date;
    return internetDateTime(text, false);
}

}  // namespace skerrow
