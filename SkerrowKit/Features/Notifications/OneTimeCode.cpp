/*
 * Finds the digits of a verification code in a message's text, and pulls that text out of an
 * archived body when there is no plain one. The text is folded and split into characters;
 * keywordRanges and digitRuns both index into that one vector, so their positions can be compared.
 * candidate drops runs that look like money, dates or phone numbers, and code keeps the survivor
 * nearest to a keyword. Without a keyword or a surviving run there is no result. The functions
 * keep no state between calls.
 */
#include "SkerrowKit/Features/Notifications/OneTimeCode.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace skerrow::OneTimeCode {

namespace {

constexpr std::size_t textLimit = 2000;
constexpr std::size_t maxDistance = 40;
constexpr std::size_t bodyMin = 16;
constexpr std::size_t bodyMax = 262144;
constexpr std::size_t bodyTextMax = 4000;

// A stretch of digits at [start, end) in the character vector. After a merge the span includes the
// separator while digits leaves it out: "482 913" at position 0 spans 0 to 7 but holds six digits.
struct Run {
    std::size_t start;
    std::size_t end;
    std::string digits;
};

struct Range {
    std::size_t start;
    std::size_t end;
};

/// One folded character: its bytes and its first scalar, which decides its properties.
struct Character {
    std::string text;
    char32_t scalar;
};

/// A digit alone: one that carries a mark is another character, as the code's length counts digits.
bool isASCIIDigit(const Character& c) { return c.text.size() == 1 && c.scalar >= U'0' && c.scalar <= U'9'; }

bool isLetter(char32_t s)
{
    const GeneralCategory g = TextUnits::generalCategory(s);
    return g == GeneralCategory::Lu || g == GeneralCategory::Ll || g == GeneralCategory::Lt ||
           g == GeneralCategory::Lm || g == GeneralCategory::Lo;
}

// Wider than isASCIIDigit: it also takes letter-like numerals and other scripts' digits, so
// candidate can refuse a run that such a sign continues.
bool isNumber(char32_t s)
{
    const GeneralCategory g = TextUnits::generalCategory(s);
    return g == GeneralCategory::Nd || g == GeneralCategory::Nl || g == GeneralCategory::No;
}

/// What the regular expressions' \w holds: letters, marks, digits and connectors.
bool isWordCharacter(char32_t s)
{
    const GeneralCategory g = TextUnits::generalCategory(s);
    return isLetter(s) || g == GeneralCategory::Mn || g == GeneralCategory::Mc || g == GeneralCategory::Me ||
           g == GeneralCategory::Nd || g == GeneralCategory::Pc || s == 0x200C || s == 0x200D;
}

bool isCurrency(char32_t s) { return s == U'$' || s == U'€' || s == U'£' || s == U'¥'; }

bool isJoiner(char32_t s)
{
    return s == U'.' || s == U',' || s == U'/' || s == U':' || s == U'-' || s == U'+' || s == U'(' || s == U')';
}

/// The whole words "code", "codigo", "otp", "2fa", "senha", "pin" and every word that begins with "verif".
std::vector<Range> keywordRanges(const std::vector<Character>& chars)
{
    static constexpr std::array<std::string_view, 6> words = {"code", "codigo", "otp", "2fa", "senha", "pin"};
    std::vector<Range> ranges;
    const auto wordAt = [&](std::size_t i) { return i < chars.size() && isWordCharacter(chars[i].scalar); };
    // Compares one byte per character, which works because the literals are ASCII and the text was
    // folded first; a character of several bytes does not match.
    const auto literalAt = [&](std::size_t i, std::string_view literal) {
        if (i + literal.size() > chars.size()) return false;
        for (std::size_t k = 0; k < literal.size(); ++k) {
            if (chars[i + k].text.size() != 1 || chars[i + k].text[0] != literal[k]) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < chars.size();) {
        // A word can start only where no word character stands before it, so "pin" is not found
        // inside "spin".
        if (i > 0 && wordAt(i - 1)) {
            ++i;
            continue;
        }
        std::optional<std::size_t> end;
        for (const std::string_view word : words) {
            if (literalAt(i, word) && !wordAt(i + word.size())) {
                end = i + word.size();
                break;
            }
        }
        if (!end && literalAt(i, "verif")) {
            std::size_t j = i + 5;
            while (wordAt(j)) ++j;
            end = j;
        }
        if (end) {
            ranges.push_back({i, *end});
            i = *end;
        } else {
            ++i;
        }
    }
    return ranges;
}

std::vector<Run> digitRuns(const std::vector<Character>& chars)
{
    std::vector<Run> runs;
    for (std::size_t i = 0; i < chars.size();) {
        if (!isASCIIDigit(chars[i])) {
            ++i;
            continue;
        }
        Run run{i, i, ""};
        while (run.end < chars.size() && isASCIIDigit(chars[run.end])) run.digits += chars[run.end++].text;
        i = run.end;
        runs.push_back(std::move(run));
    }
    // "482 913" and "482-913" are one code; the merge does not chain.
    std::vector<Run> merged;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i + 1 < runs.size() && runs[i].digits.size() == 3 && runs[i + 1].digits.size() == 3 &&
            runs[i + 1].start == runs[i].end + 1 &&
            (chars[runs[i].end].scalar == U' ' || chars[runs[i].end].scalar == U'-')) {
            merged.push_back({runs[i].start, runs[i + 1].end, runs[i].digits + runs[i + 1].digits});
            // Skips the second half, so "123 456 789" gives 123456 and a separate 789, which
            // candidate then drops as too short.
            ++i;
        } else {
            merged.push_back(runs[i]);
        }
    }
    return merged;
}

// Judges a run by its length and by the characters around it. For a merged run these are the ones
// outside both halves, so the separator within is not held against it.
bool candidate(const Run& run, const std::vector<Character>& chars)
{
    if (run.digits.size() < 4 || run.digits.size() > 8) return false;
    const std::optional<char32_t> before = run.start > 0 ? std::optional(chars[run.start - 1].scalar) : std::nullopt;
    const std::optional<char32_t> after = run.end < chars.size() ? std::optional(chars[run.end].scalar) : std::nullopt;
    if (before && (isLetter(*before) || isNumber(*before))) return false;
    if (after && (isLetter(*after) || isNumber(*after))) return false;
    if (before && isCurrency(*before)) return false;
    if (after && *after == U'%') return false;
    if (before && *before == U' ' && run.start >= 2 && isCurrency(chars[run.start - 2].scalar)) return false;
    std::string following;
    // Nine characters cover the longest unit, " dollar" with seven. The space closing " real "
    // keeps a word such as "really" from passing for money.
    for (std::size_t i = run.end; i < chars.size() && i < run.end + 9; ++i) following += chars[i].text;
    for (const std::string_view unit : {" reais", " usd", " brl", " eur", " dolar", " dollar", " real "}) {
        if (std::string_view(following).starts_with(unit)) return false;
    }
    // A joiner counts only with a digit on its far side: 2024 in "12/2024" is refused, while 1234
    // in "code:1234" or "1234." passes.
    if (before && isJoiner(*before) && run.start >= 2 && isASCIIDigit(chars[run.start - 2])) return false;
    if (after && isJoiner(*after) && run.end + 1 < chars.size() && isASCIIDigit(chars[run.end + 1])) return false;
    // An opening "+" or "(" is refused even with no digit before it, as it can start a phone
    // number.
    if (before && (*before == U'+' || *before == U'(')) return false;
    return true;
}

std::uint64_t littleEndian(std::span<const std::uint8_t> bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

std::optional<std::string> code(std::string_view text)
{
    if (!TextUnits::hasAtMostCharacters(text, textLimit)) return std::nullopt;
    std::vector<Character> chars;
    for (std::string& character : TextUnits::characters(TextUnits::foldedForSearch(text))) {
        const char32_t first = TextUnits::scalars(character).front();
        chars.push_back({std::move(character), first});
    }
    const std::vector<Range> keywords = keywordRanges(chars);
    if (keywords.empty()) return std::nullopt;
    std::optional<Run> best;
    std::size_t bestDistance = 0;
    for (const Run& run : digitRuns(chars)) {
        if (!candidate(run, chars)) continue;
        std::size_t distance = SIZE_MAX;
        for (const Range& keyword : keywords) {
            // The gap between the half-open spans, 0 when they touch or overlap. In "code: 123456"
            // the keyword ends at 4 and the run starts at 6, so the distance is 2.
            const std::size_t d = run.start >= keyword.end   ? run.start - keyword.end
                                  : keyword.start >= run.end ? keyword.start - run.end
                                                             : 0;
            distance = std::min(distance, d);
        }
        if (distance > maxDistance) continue;
        // Strictly less, so of two runs equally near the earlier one stays: "1234 code 5678" gives
        // 1234.
        if (!best || distance < bestDistance) {
            best = run;
            bestDistance = distance;
        }
    }
    if (!best) return std::nullopt;
    return best->digits;
}

std::optional<std::string> code(const std::optional<std::string>& text,
                                const std::optional<std::span<const std::uint8_t>>& attributedBody)
{
    // A non-empty text without a code ends the search; the body is not tried after it.
    if (text && !text->empty()) return code(*text);
    if (!attributedBody) return std::nullopt;
    const auto bodyText = OneTimeCode::text(*attributedBody);
    return bodyText ? code(*bodyText) : std::nullopt;
}

std::optional<std::string> text(std::span<const std::uint8_t> body)
{
    if (body.size() < bodyMin || body.size() > bodyMax) return std::nullopt;
    static constexpr std::string_view marker = "NSString";
    const auto found = std::search(body.begin(), body.end(), marker.begin(), marker.end());
    if (found == body.end()) return std::nullopt;
    const std::size_t after = static_cast<std::size_t>(found - body.begin()) + marker.size();
    // The "+" must be among the ten bytes after the marker; the cap at body.size() keeps the scan
    // inside the buffer.
    const std::size_t window = std::min(after + 10, body.size());
    std::size_t plus = after;
    while (plus < window && body[plus] != 0x2B) ++plus;
    if (plus >= window) return std::nullopt;
    std::size_t at = plus + 1;
    if (at >= body.size()) return std::nullopt;
    const std::uint8_t lengthMarker = body[at++];
    std::uint64_t length = 0;
    // Below 0x80 the byte is the length itself; 0x81 announces two little-endian bytes and 0x82
    // four. So 05 means 5, and 81 2C 01 means 0x012C, or 300. Other markers give no text.
    if (lengthMarker < 0x80) {
        length = lengthMarker;
    } else if (lengthMarker == 0x81 || lengthMarker == 0x82) {
        const std::size_t width = lengthMarker == 0x81 ? 2 : 4;
        if (at + width > body.size()) return std::nullopt;
        length = littleEndian(body.subspan(at, width));
        at += width;
    } else {
        return std::nullopt;
    }
    // The length is capped before the sum, so a huge four-byte value is refused before it is added
    // to the offset.
    if (length < 1 || length > bodyTextMax || at + length > body.size()) return std::nullopt;
    std::string decoded(reinterpret_cast<const char*>(body.data() + at), length);
    if (!TextUnits::isValidUTF8(decoded)) return std::nullopt;
    return decoded;
}

bool isEnabled(const std::optional<nlohmann::json>& stored)
{
    return stored && stored->is_boolean() && stored->get<bool>();
}

ActivityItem activity(const Entry& entry)
{
    return ActivityItem(std::string(activityID), ActivityKind::otp, entry.code, L("Código de verificação"),
                        std::string(symbol), ActivityTone::accent, entry.expiresAt, true);
}

}  // namespace skerrow::OneTimeCode
