#pragma once

#include <array>
#include <string>
#include <string_view>

namespace skerrow {

/// The teleprompter's speed levels and its two preferences.
namespace TeleprompterSettings {

inline constexpr std::string_view speedKey = "teleprompterSpeed";
inline constexpr std::string_view sizeKey = "teleprompterSize";
inline constexpr int levels = 5;
inline constexpr int defaultLevel = 3;
inline constexpr std::array<double, 5> multipliers = {0.5, 0.75, 1.0, 1.25, 1.5};
/// Words a second at the factor 1.0.
inline constexpr double baseWordsPerSecond = 2.5;

constexpr int clamp(long long level) { return level < 1 ? 1 : level > levels ? levels : static_cast<int>(level); }
constexpr double multiplier(long long level) { return multipliers[static_cast<std::size_t>(clamp(level) - 1)]; }
/// The factor in the locale's digits with one or two decimals and "×": "1,0×" in Brazilian Portuguese.
std::string label(long long level, const std::string& locale);

}  // namespace TeleprompterSettings
}  // namespace skerrow
