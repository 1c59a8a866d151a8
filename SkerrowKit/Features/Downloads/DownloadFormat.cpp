/*
 * Builds the size and progress texts of a download. A size is scaled by thousands until its
 * rounded value fits the unit, printed with that unit's decimals, and only then given the locale's
 * decimal mark. Progress joins the percent with two such sizes, or falls back to one size.
 */
#include "SkerrowKit/Features/Downloads/DownloadFormat.h"

#include "SkerrowKit/Support/Localization.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <array>
#include <cmath>
#include <cstdio>

namespace skerrow::DownloadFormat {
namespace {

// Falls back to "." when ICU reports a failure or has no mark for the locale.
std::string decimalMark(std::string_view locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icu::Locale(std::string(locale).c_str()), status);
    if (U_FAILURE(status)) return ".";
    std::string mark;
    symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(mark);
    return mark.empty() ? "." : mark;
}

/// The value with `decimals` places, trailing zeros dropped, in the C locale ("12.30" is "12.3").
std::string number(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // Without this check a whole number such as "100" would lose its own zeros.
    if (text.find('.') != std::string::npos) {
        while (text.ends_with('0')) text.pop_back();
        if (text.ends_with('.')) text.pop_back();
    }
    return text;
}

}  // namespace

std::string size(std::int64_t bytes, std::string_view locale)
{
    if (bytes == 1) return L("1 byte");
    if (bytes < 1000) return L("%ld bytes", bytes);
    // KB whole, MB with one place, larger units with two; a value that rounds up to 1000 takes the next unit.
    constexpr std::array<std::pair<const char*, int>, 5> units = {
        {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}}};
    double value = static_cast<double>(bytes) / 1000;
    std::size_t unit = 0;
    for (;;) {
        const double scale = std::pow(10, units[unit].second);
        // Tests the value as it will be printed: 999,950 bytes are 999.95 KB, which would round to
        // "1000 KB", so the loop moves on and the text is "1 MB". The last unit ends the loop
        // however large the value.
        if (std::round(value * scale) / scale < 1000 || unit + 1 == units.size()) break;
        value /= 1000;
        ++unit;
    }
    std::string text = number(value, units[unit].second);
    if (const auto point = text.find('.'); point != std::string::npos) text.replace(point, 1, decimalMark(locale));
    return text + " " + units[unit].first;
}

std::string progress(const DownloadInProgress& download, std::string_view locale)
{
    const auto percent = download.percent();
    // A percent exists only with an expected size above 0, so `expected` can be dereferenced
    // below.
    if (!percent) return size(download.bytes, locale);
    return std::to_string(*percent) + "% · " +
           L("%@ de %@", size(download.bytes, locale), size(*download.expected, locale));
}

}  // namespace skerrow::DownloadFormat
