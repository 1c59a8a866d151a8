/*
 * Answers a short typed question without the model. The text is normalized and loses its final "="
 * signs, then is tried as a conversion and, failing that, as a calculation, which is tokenized,
 * parsed, computed and formatted. Two outcomes without an answer must be kept apart: nothing means
 * the text is no question for this code, while a failed Outcome means a well-formed one whose
 * value cannot be shown. No state is kept between calls; the locale is passed along to each step
 * that needs it.
 */
#include "SkerrowKit/Features/Assistant/QuickCalc.h"

#include "SkerrowKit/Features/Assistant/QuickCalcConversion.h"
#include "SkerrowKit/Features/Assistant/QuickCalcExpression.h"
#include "SkerrowKit/Features/Assistant/QuickCalcNumbers.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace skerrow::QuickCalc {

std::string_view key(Failure failure)
{
    switch (failure) {
    case Failure::divisionByZero: return "Divisão por zero";
    case Failure::overflow: return "Número grande demais";
    case Failure::invalid: return "Essa conta não tem resultado";
    }
    return "Essa conta não tem resultado";
}

// Only the decimal sign is looked up. A locale with a decimal comma that groups with spaces still
// gets "." as the grouping character for typed numbers.
Separators inputSeparators(const std::string& locale)
{
    if (NumberSymbols::of(locale).decimal == ",") return {',', '.'};
    return {'.', ','};
}

namespace {

bool isSpaceOrTab(char32_t scalar) { return scalar == U' ' || scalar == U'\t'; }

std::u32string trimmedSpacesAndTabs(std::u32string_view text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && isSpaceOrTab(text[begin])) ++begin;
    while (end > begin && isSpaceOrTab(text[end - 1])) --end;
    return std::u32string(text.substr(begin, end - begin));
}

bool isASCIIDigit(char32_t scalar) { return scalar >= U'0' && scalar <= U'9'; }

bool isLetter(char32_t scalar)
{
    switch (TextUnits::generalCategory(scalar)) {
    case GeneralCategory::Lu:
    case GeneralCategory::Ll:
    case GeneralCategory::Lt:
    case GeneralCategory::Lm:
    case GeneralCategory::Lo: return true;
    default: return false;
    }
}

// True for empty text too, so callers that need a digit check for emptiness themselves.
bool allASCIIDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Empty pieces are kept, so "1--2" gives "1", "" and "2" and callers can refuse it. The result has
// at least one piece, even for empty text, which makes front() valid in `number`.
std::vector<std::string_view> pieces(std::string_view text, char separator)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

}  // namespace

std::string normalize(std::string_view text)
{
    const std::u32string scalars = TextUnits::scalars(TextUnits::trimmed(text));
    std::u32string out;
    out.reserve(scalars.size());
    for (const char32_t scalar : scalars) {
        switch (scalar) {
        case U'\u2212':
        case U'\u2013':
        case U'\u2014': out += U'-'; break;
        case U'\u00D7':
        case U'\u00B7': out += U'*'; break;
        case U'\u00F7': out += U'/'; break;
        // The spaces keep pi a word of its own: two in a row would otherwise become "pipi", which
        // the tokenizer refuses. The trim at the end removes those left at the edges.
        case U'\u03C0': out += U" pi "; break;
        default: out += TextUnits::isWhitespaceOrNewline(scalar) ? U' ' : scalar;
        }
    }
    return TextUnits::utf8(trimmedSpacesAndTabs(out));
}

// "2024-05-17" matches, but "10-5" has only two parts. Spaces make the difference for longer sums:
// in "10 - 5 - 2" the parts are not pure digits, so it is still calculated.
bool looksLikeDateOrPhone(std::string_view text)
{
    for (const char separator : {'-', '/'}) {
        const auto parts = pieces(text, separator);
        if (parts.size() >= 3 && std::all_of(parts.begin(), parts.end(), [](std::string_view part) {
                return !part.empty() && allASCIIDigits(part);
            }))
            return true;
    }
    return false;
}

// With "," as decimal and "." as group, "1.234,5" splits into "1.234" and "5", the groups join as
// "1234", and "1234.5" is converted. "1234.567" is refused because its first group has four
// digits. One side may be empty, so ",5" is 0.5 and "5," is 5, but not both.
std::optional<double> number(std::string_view run, char decimal, char group)
{
    const std::size_t point = run.find(decimal);
    std::string_view integer = run.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : run.substr(point + 1);
    // Also refuses a second decimal sign or a grouping sign after the first decimal one, since
    // both would be in the fraction.
    if (!allASCIIDigits(fraction)) return std::nullopt;
    // Declared out here because `integer` is a view that may point into it until the end.
    std::string digits;
    if (integer.find(group) != std::string_view::npos) {
        const auto groups = pieces(integer, group);
        if (groups.front().empty() || groups.front().size() > 3) return std::nullopt;
        for (std::size_t i = 1; i < groups.size(); ++i) {
            if (groups[i].size() != 3) return std::nullopt;
        }
        for (const auto piece : groups) digits += piece;
        integer = digits;
    }
    if (!allASCIIDigits(integer)) return std::nullopt;
    if (integer.empty() && fraction.empty()) return std::nullopt;
    const std::string text = std::string(integer.empty() ? "0" : integer) + "." +
                             std::string(fraction.empty() ? "0" : fraction);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // from_chars gives the same error at both ends of the range and leaves `value` untouched, so a
    // nonzero digit before the point is what tells too large from too small.
    if (error == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is no number.
        if (integer.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
        return 0.0;
    }
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Signs are plain operator tokens here, and telling a minus from a negative sign is left to the
// parser. One refused character, word or number discards the whole text, which is how ordinary
// sentences drop out.
std::optional<std::vector<Token>> tokenize(std::string_view text, const std::string& locale)
{
    // Named, not bound: clang 14 refuses a lambda that captures a structured binding.
    const Separators separators = inputSeparators(locale);
    const char decimal = separators.decimal;
    const char group = separators.group;
    const std::u32string scalars = TextUnits::scalars(text);
    std::vector<Token> tokens;
    const auto inNumber = [&](char32_t scalar) {
        return isASCIIDigit(scalar) || scalar == char32_t(decimal) || scalar == char32_t(group);
    };
    for (std::size_t at = 0; at < scalars.size();) {
        const char32_t scalar = scalars[at];
        if (scalar == U' ') {
            ++at;
        } else if (inNumber(scalar)) {
            std::string run;
            while (at < scalars.size() && inNumber(scalars[at])) run += char(scalars[at++]);
            // The whole run is judged at once, so "1.2.3" is refused and not split into two
            // numbers.
            const auto value = number(run, decimal, group);
            if (!value) return std::nullopt;
            tokens.push_back(Token::of(*value));
        } else if (scalar < 0x80 && std::string_view("+-*/^%").find(char(scalar)) != std::string_view::npos) {
            // The test for ASCII must come before the cast, which keeps only the low byte: U+012B
            // would otherwise pass for "+".
            tokens.push_back(Token::of(char(scalar)));
            ++at;
        } else if (scalar == U'(' || scalar == U')') {
            tokens.push_back(Token::of(scalar == U'(' ? Token::Type::open : Token::Type::close));
            ++at;
        } else if (isLetter(scalar)) {
            std::u32string word;
            while (at < scalars.size() && isLetter(scalars[at])) word += scalars[at++];
            std::string name = TextUnits::lowercased(TextUnits::utf8(word));
            if (name != "sqrt" && name != "pi") return std::nullopt;
            tokens.push_back(Token::named(std::move(name)));
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

std::optional<Outcome> calculation(std::string_view normalized, const std::string& locale)
{
    // Comes before tokenizing, since "2024-05-17" would also read as two subtractions.
    if (looksLikeDateOrPhone(normalized)) return std::nullopt;
    const auto tokens = tokenize(normalized, locale);
    if (!tokens || tokens->empty()) return std::nullopt;
    const auto expression = Expression::parse(*tokens);
    if (!expression || !expression->isCalculation()) return std::nullopt;
    const auto value = expression->compute();
    if (const auto* failure = std::get_if<Failure>(&value)) return Outcome::failed(*failure, Kind::calculation);
    double result = std::get<double>(value);
    // Infinity and not-a-number could still come back as a plain double, and are reported as
    // overflow before they reach `format`.
    if (!std::isfinite(result)) return Outcome::failed(Failure::overflow, Kind::calculation);
    if (result == 0) result = 0;  // no negative zero
    return Outcome::answered(Kind::calculation,
                             {format(result, locale, true, 10, 0), format(result, locale, false, 10, 0)});
}

std::optional<Outcome> outcome(std::string_view text, const std::string& locale)
{
    // Checked on the raw text, so an overlong paste costs no normalizing or parsing.
    if (!TextUnits::hasAtMostCharacters(text, maxLength)) return std::nullopt;
    std::u32string question = TextUnits::scalars(normalize(text));
    // Trimming inside the loop lets "2+2 = =" come down to "2+2"; otherwise the space would hide
    // the second sign. A lone "=" ends up empty and gets no answer.
    while (!question.empty() && question.back() == U'=') {
        question.pop_back();
        question = trimmedSpacesAndTabs(question);
    }
    if (question.empty()) return std::nullopt;
    const std::string normalized = TextUnits::utf8(question);
    // A conversion that fails is returned as well; only a text that is no conversion goes on to
    // the calculation.
    if (auto converted = Conversion::outcome(normalized, locale)) return converted;
    return calculation(normalized, locale);
}

}  // namespace skerrow::QuickCalc
