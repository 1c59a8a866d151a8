#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The weather feature's settings and timing.
namespace Weather {

/// Also the weather module's switch.
inline constexpr std::string_view enabledKey = "weatherEnabled";
/// The city as the user typed it.
inline constexpr std::string_view cityKey = "weatherCity";
/// The JSON of the place found for the city, as data.
inline constexpr std::string_view placeKey = "weatherPlace";
/// The JSON of the last report, as data.
inline constexpr std::string_view reportKey = "weatherReport";

inline constexpr TimeInterval refreshInterval = 1800;
/// A report this old is shown with the time it was read.
inline constexpr TimeInterval staleAfter = 3600;
/// A report this old is not shown.
inline constexpr TimeInterval hideAfter = 43200;
/// The most characters of a city name.
inline constexpr std::size_t cityLimit = 80;

/// What to do with the fetch that runs when a city is wanted.
enum class FetchStep {
    keep,  ///< it fetches the same city: let it run
    start,  ///< none runs
    restart,  ///< it fetches another city: cancel it, start another
};

FetchStep fetchStep(const std::optional<std::string>& inFlight, std::string_view city);

/// The city without white space at either end and at most `cityLimit` characters; nothing when empty.
std::optional<std::string> normalizedCity(const std::optional<std::string>& city);

}  // namespace Weather
}  // namespace skerrow
