#pragma once

#include "SkerrowKit/Features/Shortcuts/StayAwakeMode.h"

#include <array>
#include <optional>
#include <string>

namespace skerrow {

/// The durations the stay-awake views offer, in menu order.
enum class AwakeChoice { thirtyMinutes, oneHour, twoHours, untilOff };

namespace AwakeChoices {

inline constexpr std::array<AwakeChoice, 4> allCases = {AwakeChoice::thirtyMinutes, AwakeChoice::oneHour,
                                                        AwakeChoice::twoHours, AwakeChoice::untilOff};
/// The duration of a single tap.
inline constexpr AwakeChoice standard = AwakeChoice::oneHour;

std::string title(AwakeChoice choice);
StayAwakeMode mode(AwakeChoice choice, Date now);
/// By case and hours of the normalised mode; the end date plays no part.
bool isSelected(AwakeChoice choice, const StayAwakeMode& mode, Date now);
/// Picking the selected choice again switches off; any other starts afresh from now.
StayAwakeMode toggled(AwakeChoice choice, const StayAwakeMode& mode, Date now);

}  // namespace AwakeChoices

/// The texts that describe a stay-awake mode.
namespace AwakeFormat {

struct Lines {
    std::string title;
    std::optional<std::string> detail;
    bool operator==(const Lines&) const = default;
};

/// Whole minutes rounded up, at least one: "30 min", "1 h", "1 h 05 min".
std::string duration(double seconds);
/// Seconds left of an unexpired `until`; nothing for the other modes.
std::optional<double> remaining(const StayAwakeMode& mode, Date now);
Lines lines(const StayAwakeMode& mode, Date now);
/// The title, and " · " and the detail when there is one.
std::string status(const StayAwakeMode& mode, Date now);

}  // namespace AwakeFormat

}  // namespace skerrow
