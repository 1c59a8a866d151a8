#pragma once

#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

class Preferences;

/// The switches of the season looks' features and the task banner, stars and sound that come with them (the
/// banner itself is the agents' `TaskBanner`).
/// The names say "vice" but serve both looks.
namespace ViceLook {

/// Master switch: off means no look is in force for drawing, whatever the choice.
inline constexpr std::string_view themeKey = "vice.theme";
inline constexpr std::string_view bannerKey = "vice.taskBanner";
inline constexpr std::string_view starsKey = "vice.usageStars";
inline constexpr std::string_view phoneCardKey = "vice.phoneCard";

inline constexpr double bannerDuration = 4.5;
inline constexpr int starCount = 5;
inline constexpr std::string_view soundName = "Glass";
inline constexpr std::array<double, 5> starThresholds = {20, 40, 60, 80, 95};

/// Whether the feature behind `key` is on: never without a current season look; else the Bool stored under the
/// key, where a missing value or one of another type counts as on.
bool isOn(std::string_view key, const Preferences& defaults, Date now, const Calendar& calendar);
/// Whether a season look is current (by the stored choice and the date).
bool inSeason(const Preferences& defaults, Date now, const Calendar& calendar);

}  // namespace ViceLook

/// How many of the five usage stars a usage percentage lights; a value that is not finite lights none.
int wantedStars(double percent);

}  // namespace skerrow
