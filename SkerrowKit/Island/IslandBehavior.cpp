/*
 * Reads the island's behaviour preferences from stored JSON values and words the delays for the
 * settings. A value of the wrong type gives the default, and so does a delay that is not among the
 * offered ones, so callers need no checks of their own.
 */
#include "SkerrowKit/Island/IslandBehavior.h"

#include "SkerrowKit/Support/Localization.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace skerrow::IslandBehavior {
namespace {

template <std::size_t N>
double offered(const std::optional<nlohmann::json>& stored, const std::array<double, N>& options, double fallback)
{
    if (!stored || !stored->is_number()) return fallback;
    const double value = stored->get<double>();
    // Compared exactly, with no rounding to the nearest option: a stored 0.25 gives the fallback,
    // while an integer 1 matches the close option 1.
    return std::find(options.begin(), options.end(), value) != options.end() ? value : fallback;
}

}  // namespace

double openDelay(const std::optional<nlohmann::json>& stored) { return offered(stored, openDelayOptions, 0.09); }

double closeDelay(const std::optional<nlohmann::json>& stored) { return offered(stored, closeDelayOptions, 0.15); }

std::string openDelayTitle(double seconds)
{
    if (seconds == 0) return L("Na hora");
    // Rounded because a product just below a whole number would lose a millisecond in a plain
    // cast.
    return formatted("%lld ms", {static_cast<long long>(std::llround(seconds * 1000))});
}

std::string closeDelayTitle(double seconds, std::string_view locale)
{
    UErrorCode status = U_ZERO_ERROR;
    // The copy supplies the terminating null that a string_view does not promise.
    const icu::Locale where(std::string(locale).c_str());
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(where, status));
    std::string number;
    if (U_SUCCESS(status) && format) {
        // Equal minimum and maximum fix one fraction digit, so 2 seconds reads "2,0 s" in pt_BR.
        format->setMinimumFractionDigits(1);
        format->setMaximumFractionDigits(1);
        icu::UnicodeString text;
        format->format(seconds, text);
        text.toUTF8String(number);
    } else {
        number = formatted("%.1f", {seconds});
    }
    return number + " s";
}

bool flag(const std::optional<nlohmann::json>& stored, bool default_)
{
    return stored && stored->is_boolean() ? stored->get<bool>() : default_;
}

}  // namespace skerrow::IslandBehavior
