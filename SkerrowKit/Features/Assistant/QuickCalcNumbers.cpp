/*
 * Writes a double as text in a locale's style, rounding on decimal digits instead of on the binary
 * value. format() gets the shortest exact digits, decides how many to keep from the size of the
 * number, and hands them on to be written plainly or with an exponent. The separators come from
 * ICU through NumberSymbols::of(), which keeps the last locale's in thread-local storage.
 */
#include "SkerrowKit/Features/Assistant/QuickCalcNumbers.h"
#include "SkerrowKit/Features/Assistant/QuickCalc.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace skerrow::QuickCalc {

// The reference is to this thread's one stored set, which the next call with another locale
// overwrites, so copy what must last longer.
const NumberSymbols& NumberSymbols::of(const std::string& locale)
{
    thread_local std::string last;
    thread_local NumberSymbols symbols;
    // Needed because `last` starts empty: without it a first call with an empty locale would match
    // and skip ICU.
    thread_local bool known = false;
    if (known && last == locale) return symbols;
    // Back to "." and "," first, so that a failed lookup or an empty symbol doesn't keep the
    // previous locale's. A failure is remembered like a success.
    symbols = {};
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols icu(icu::Locale(locale.c_str()), status);
    if (U_SUCCESS(status)) {
        std::string decimal, group;
        icu.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(decimal);
        icu.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol).toUTF8String(group);
        if (!decimal.empty()) symbols.decimal = decimal;
        if (!group.empty()) symbols.group = group;
    }
    last = locale;
    known = true;
    return symbols;
}

namespace {

/// A decimal value: its significant digits and where the point falls among them (3 for 123.45 in "12345",
/// -2 for 0.00123 in "123").
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;
};

/// The shortest digits that read back as the value, as ICU and the platform formatters start from.
Decimal shortest(double value)
{
    char buffer[64];
    // Without a precision to_chars writes the fewest digits that read back exactly. 123.45 gives
    // "1.2345e+02", so the digits are 12345 and the point is 2 + 1 = 3. The value must be finite,
    // since "inf" has no exponent to read.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view text(buffer, result.ptr - buffer);
    const std::size_t e = text.find('e');
    Decimal out{std::signbit(value), {}, 0};
    for (const char c : text.substr(0, e)) {
        if (c != '.') out.digits += c;
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    // from_chars accepts a minus sign but not a plus, so a plus is stepped over.
    std::from_chars(exponentText.data() + (exponentText.front() == '+'), exponentText.data() + exponentText.size(),
                    exponent);
    out.point = exponent + 1;
    return out;
}

void dropTrailingZeros(Decimal& value)
{
    while (!value.digits.empty() && value.digits.back() == '0') value.digits.pop_back();
}

/// Keeps the first `keep` digits, rounding half to even on the decimal digits.
void roundTo(Decimal& value, int keep)
{
    const int size = int(value.digits.size());
    if (keep >= size) return dropTrailingZeros(value);
    // Nothing is kept, which format() shows as "0".
    if (keep < 0) {
        value.digits.clear();
        return;
    }
    const char next = value.digits[keep];
    const bool restNonZero = value.digits.find_first_not_of('0', keep + 1) != std::string::npos;
    const bool previousOdd = keep > 0 && (value.digits[keep - 1] - '0') % 2 == 1;
    // An exact half goes to the even neighbour: 0.125 to two digits is 0.12, and 0.135 is 0.14.
    // Any digit other than 0 after the 5 makes it more than half and rounds up.
    const bool up = next > '5' || (next == '5' && (restNonZero || previousOdd));
    value.digits.resize(keep);
    if (up) {
        // Carries over nines. When all kept digits are nines a new 1 goes in front and the point
        // moves: 9.996 to three digits turns 999 into 1000 with the point at 2, which is 10.
        int at = keep - 1;
        while (at >= 0 && value.digits[at] == '9') value.digits[at--] = '0';
        if (at >= 0) {
            ++value.digits[at];
        } else {
            value.digits.insert(value.digits.begin(), '1');
            ++value.point;
        }
    }
    dropTrailingZeros(value);
}

std::string grouped(const std::string& integer, const std::string& separator)
{
    std::string out;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // Counts from the right: in 1234567 a separator goes where 6 and 3 digits remain. The test
        // of `i` keeps one from the front of 123.
        if (i > 0 && (integer.size() - i) % 3 == 0) out += separator;
        out += integer[i];
    }
    return out;
}

std::string fixed(const Decimal& value, const NumberSymbols& symbols, bool grouping)
{
    if (value.digits.empty()) return "0";
    std::string integer = "0", fraction;
    // 12345 with the point at 3 splits into 123 and 45; 12 with the point at 4 is filled up to
    // 1200. Below, 123 with the point at -2 becomes 0 and 00123.
    if (value.point > 0) {
        integer = value.digits.substr(0, std::min<std::size_t>(value.point, value.digits.size()));
        integer.append(std::max(0, value.point - int(value.digits.size())), '0');
        if (value.point < int(value.digits.size())) fraction = value.digits.substr(value.point);
    } else {
        fraction = std::string(-value.point, '0') + value.digits;
    }
    std::string out = value.negative ? "-" : "";
    out += grouping ? grouped(integer, symbols.group) : integer;
    if (!fraction.empty()) out += symbols.decimal + fraction;
    return out;
}

// Takes a copy because it rounds again, to six digits. The exponent is read after that, since a
// carry can raise it: 9.999999e15 becomes 1E16.
std::string scientific(Decimal value, const NumberSymbols& symbols)
{
    roundTo(value, 6);
    std::string out = value.negative ? "-" : "";
    out += value.digits.substr(0, 1);
    if (value.digits.size() > 1) out += symbols.decimal + value.digits.substr(1);
    char exponent[16];
    const auto end = std::to_chars(exponent, exponent + sizeof exponent, value.point - 1).ptr;
    return out + "E" + std::string(exponent, end);
}

}  // namespace

std::string format(double value, const std::string& locale, bool grouping, int digits, int minimumFraction)
{
    if (!std::isfinite(value)) return "";
    // Also catches negative zero, which would otherwise get a sign.
    if (value == 0) return "0";
    const NumberSymbols& symbols = NumberSymbols::of(locale);
    Decimal decimal = shortest(value);
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e15 || magnitude < 1e-6) return scientific(decimal, symbols);
    if (magnitude < 1) {
        // Below 1 the zeros after the point don't count: with 5 digits 0.0123456 becomes 0.012346.
        roundTo(decimal, digits);
    } else {
        const int integerDigits = decimal.point;
        // Whole digits use up the budget, but never lose any themselves: with 5 digits and a
        // minimum of 2, 12345.678 keeps two decimals and gives 12345.68. The minimum is room for
        // decimals, not padding, as trailing zeros are dropped anyway: 12.5 stays 12.5.
        const int fractionDigits = std::max(minimumFraction, std::min(digits - integerDigits, 10));
        roundTo(decimal, integerDigits + std::max(0, fractionDigits));
    }
    // A value that rounds away to nothing is zero, without a sign.
    if (decimal.digits.empty()) return "0";
    return fixed(decimal, symbols, grouping);
}

}  // namespace skerrow::QuickCalc
