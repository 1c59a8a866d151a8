/*
 * Writes a speed level as a short factor for display: the number is formatted with a plain point
 * first, which is then swapped for the locale's own separator.
 */
#include "SkerrowKit/Features/Camera/TeleprompterSettings.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <charconv>

namespace skerrow::TeleprompterSettings {

namespace {

std::string decimalSeparator(const std::string& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icu::Locale::createCanonical(locale.c_str()), status);
    // ICU failing, or giving an empty symbol, falls back to a point so that the digits never run
    // together.
    if (U_FAILURE(status)) return ".";
    std::string separator;
    symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(separator);
    return separator.empty() ? "." : separator;
}

}  // namespace

std::string label(long long level, const std::string& locale)
{
    // Two decimals at most, one at least: 0.5, 0.75, 1.0.
    char buffer[16];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, multiplier(level), std::chars_format::fixed, 2);
    // `to_chars` writes no terminating null, so the end has to come from `written.ptr`.
    std::string number(buffer, written.ptr);
    // Drops one zero at most: "0.50" becomes "0.5" and "1.00" becomes "1.0", while "0.75" stays
    // whole.
    if (number.ends_with('0')) number.pop_back();
    const auto point = number.find('.');
    if (point == std::string::npos) return "1,0×";
    return number.substr(0, point) + decimalSeparator(locale) + number.substr(point + 1) + "×";
}

}  // namespace skerrow::TeleprompterSettings
