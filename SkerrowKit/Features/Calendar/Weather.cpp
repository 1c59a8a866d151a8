/*
 * Decides whether a running fetch still serves the wanted city, and tidies the city name a user
 * typed.
 */
#include "SkerrowKit/Features/Calendar/Weather.h"

#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow::Weather {

FetchStep fetchStep(const std::optional<std::string>& inFlight, std::string_view city)
{
    if (!inFlight) return FetchStep::start;
    // Compared in composed form, so an accented letter written as one code point or as two counts
    // as the same.
    return TextUnits::composed(*inFlight) == TextUnits::composed(city) ? FetchStep::keep : FetchStep::restart;
}

std::optional<std::string> normalizedCity(const std::optional<std::string>& city)
{
    if (!city) return std::nullopt;
    const std::string trimmed = TextUnits::trimmed(*city);
    if (trimmed.empty()) return std::nullopt;
    return TextUnits::prefixCharacters(trimmed, cityLimit);
}

}  // namespace skerrow::Weather
