/*
 * Reads synced lyrics into lines sorted by time and finds the line for a playing position. The
 * parser cuts the text into lines, takes the bracketed tags off the front of each, gives the words
 * behind them to every time found there, and applies the offset only once all lines are read. Its
 * output has the order that the binary search in LyricsTimeline::index relies on. The helpers work
 * on UTF-8 bytes and ASCII digits, so the locale has no influence.
 */
#include "SkerrowKit/Features/Media/LRC.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace skerrow {
namespace {

/// The length of the line break at `at`, 0 when there is none.
std::size_t breakLength(std::string_view text, std::size_t at)
{
    const unsigned char c = text[at];
    // A carriage return with a line feed is one break of two bytes, not two breaks.
    if (c == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    if (c == '\n' || c == '\v' || c == '\f') return 1;
    if (text.substr(at, 2) == "\xC2\x85") return 2;
    if (text.substr(at, 3) == "\xE2\x80\xA8" || text.substr(at, 3) == "\xE2\x80\xA9") return 3;
    return 0;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = breakLength(text, at)) {
            // Empty lines are dropped here, so two breaks in a row add nothing.
            if (at > start) lines.push_back(text.substr(start, at - start));
            at += length;
            start = at;
        } else {
            ++at;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

/// The UTF-8 sequences of the tab and the space separators.
constexpr std::string_view blanks[] = {"\t",           " ",
                                       "\xC2\xA0",     "\xE1\x9A\x80",
                                       "\xE2\x80\x80", "\xE2\x80\x81",
                                       "\xE2\x80\x82", "\xE2\x80\x83",
                                       "\xE2\x80\x84", "\xE2\x80\x85",
                                       "\xE2\x80\x86", "\xE2\x80\x87",
                                       "\xE2\x80\x88", "\xE2\x80\x89",
                                       "\xE2\x80\x8A", "\xE2\x80\xAF",
                                       "\xE2\x81\x9F", "\xE3\x80\x80"};

std::string_view trimBlanks(std::string_view text)
{
    // Passes repeat until one removes nothing, because a blank early in the table may only come to
    // light after a later one is gone.
    for (bool trimmed = true; trimmed && !text.empty();) {
        trimmed = false;
        for (std::string_view blank : blanks) {
            if (text.starts_with(blank)) text.remove_prefix(blank.size()), trimmed = true;
            if (text.ends_with(blank)) text.remove_suffix(blank.size()), trimmed = true;
        }
    }
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// An integer written as an optional sign and ASCII digits only.
std::optional<std::int64_t> integer(std::string_view text)
{
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        const bool negative = text[0] == '-';
        const auto magnitude = integer(text.substr(1));
        // The sign is handled by one recursive call, which would itself take a second sign;
        // looking at text[1] keeps "+-5" from being read as a number.
        if (!magnitude || text.size() < 2 || text[1] == '+' || text[1] == '-') return std::nullopt;
        return negative ? -*magnitude : *magnitude;
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit)) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits that overflow 64 bits end here as nothing, not as a clipped value.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// A decimal number: optional sign, digits, optional fraction and exponent; finite.
std::optional<double> decimal(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && digits[0] == '-') digits.remove_prefix(1);
    // from_chars would also read "inf" and "nan", so a digit or a point has to come first.
    if (digits.empty() || !(isDigit(digits[0]) || digits[0] == '.')) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string lowered(std::string_view text)
{
    std::string lower(text);
    // Only ASCII letters change; the bytes of longer UTF-8 sequences pass through untouched.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return lower;
}

/// The length of the word tag at the start of `text`, 0 when there is none.
std::size_t wordTagLength(std::string_view text)
{
    // Starts behind the '<', which the caller has already seen. For "<01:23.45>" the result is 10,
    // both brackets included.
    std::size_t at = 1;
    const auto digits = [&](std::size_t least, std::size_t most) {
        std::size_t count = 0;
        while (at < text.size() && isDigit(text[at]) && count < most) ++at, ++count;
        return count >= least;
    };
    // The digit counts are upper limits: a fourth minute digit is left unread, is then found where
    // the colon must be, and makes the whole thing plain text.
    if (!digits(1, 3) || at >= text.size() || text[at++] != ':' || !digits(1, 2)) return 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!digits(1, 3)) return 0;
    }
    return at < text.size() && text[at] == '>' ? at + 1 : 0;
}

// The time is as written in the tag; the offset is not yet taken off.
struct Entry {
    double time;
    std::string text;
};

}  // namespace

// "01:23.45" gives 1 * 60 + 23 + 45 / 100 = 83.45. Tags such as "ar:Name" fail on the minutes,
// which is how the parser tells them from times.
std::optional<double> LRC::timestamp(std::string_view content)
{
    const std::size_t colon = content.find(':');
    if (colon == std::string_view::npos || content.find(':', colon + 1) != std::string_view::npos) return {};
    const auto minutes = integer(content.substr(0, colon));
    const std::string_view rest = content.substr(colon + 1);
    const std::size_t point = rest.find('.');
    if (point != std::string_view::npos && rest.find('.', point + 1) != std::string_view::npos) return {};
    const std::string_view secondsText = rest.substr(0, point);
    const auto seconds = secondsText.size() <= 2 ? integer(secondsText) : std::nullopt;
    // A value past what 64 bits of seconds hold is no time the format has.
    constexpr std::int64_t mostMinutes = (std::numeric_limits<std::int64_t>::max() - 59) / 60;
    // The limit on minutes leaves room for 59 seconds, so minutes * 60 + seconds below cannot
    // overflow.
    if (!minutes || *minutes < 0 || *minutes > mostMinutes || !seconds || *seconds < 0 || *seconds > 59) return {};
    double fraction = 0;
    if (point != std::string_view::npos) {
        const std::string_view digits = rest.substr(point + 1);
        if (digits.empty() || digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), isDigit)) return {};
        // The divisor follows the number of digits: "5" is 0.5 while "05" is 0.05.
        fraction = double(*integer(digits)) / std::pow(10.0, double(digits.size()));
    }
    return double(*minutes * 60 + *seconds) + fraction;
}

std::string LRC::stripWordTags(std::string_view text)
{
    if (text.find('<') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // A '<' that opens no complete word tag has length 0 and is copied like any other
        // character, so "a < b" survives.
        const std::size_t tag = text[at] == '<' ? wordTagLength(text.substr(at)) : 0;
        if (tag) at += tag;
        else out += text[at++];
    }
    return out;
}

std::vector<LyricLine> LRC::parse(std::string_view text)
{
    std::vector<Entry> entries;
    double offset = 0;
    for (std::string_view line : splitLines(text)) {
        std::string_view rest = trimBlanks(line);
        std::vector<double> times;
        // One line may carry several times: "[00:10][00:50]Again" becomes two entries with the
        // same words. Tags that are neither a time nor an offset are skipped.
        while (rest.starts_with('[')) {
            const std::size_t close = rest.find(']');
            if (close == std::string_view::npos) break;
            const std::string_view content = rest.substr(1, close - 1);
            if (const auto time = timestamp(content)) {
                times.push_back(*time);
            } else if (lowered(content.substr(0, 7)) == "offset:") {
                std::string number(trimBlanks(content.substr(7)));
                // from_chars takes no leading plus, so "+500" has to lose it before it is read.
                std::erase(number, '+');
                // An offset that cannot be read leaves the earlier one in force; of several
                // readable ones the last counts, for lines above it as well.
                if (const auto milliseconds = decimal(number)) offset = *milliseconds / 1000;
            }
            rest = rest.substr(close + 1);
        }
        if (times.empty()) continue;
        const std::string lyric(trimBlanks(stripWordTags(rest)));
        for (double time : times) entries.push_back({time, lyric});
    }
    // Compares the shifted and clamped times, not the raw ones. With an offset of 2 seconds, tags
    // at 1.0 and 0.5 both land on 0 and must stay in reading order, which the stable sort then
    // keeps.
    std::stable_sort(entries.begin(), entries.end(), [offset](const Entry& a, const Entry& b) {
        return std::max(0.0, a.time - offset) < std::max(0.0, b.time - offset);
    });
    std::vector<LyricLine> lines;
    lines.reserve(entries.size());
    for (Entry& entry : entries) lines.push_back({std::max(0.0, entry.time - offset), std::move(entry.text)});
    return lines;
}

std::optional<std::size_t> LyricsTimeline::index(const std::vector<LyricLine>& lines, double time)
{
    // Beyond this check at least one line starts at or before the time, so the subtraction below
    // cannot go under zero.
    if (!std::isfinite(time) || lines.empty() || time < lines.front().time) return std::nullopt;
    const auto after = std::upper_bound(lines.begin(), lines.end(), time,
                                        [](double t, const LyricLine& line) { return line.time > t; });
    // With lines at 0, 5, 5 and 9 and the time 5, the search stops at index 3 and the answer is 2,
    // the later of the equal lines.
    return std::size_t(after - lines.begin()) - 1;
}

}  // namespace skerrow
