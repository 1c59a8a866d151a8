#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Which screen hosts the island.
enum class ScreenMode {
    /// The screen used last; every other screen shows a presence handle.
    all,
    /// The screen with a notch, else the main screen.
    main,
    /// The screen named in "screenName".
    choose,
};

namespace ScreenModes {

inline constexpr std::string_view key = "screenMode";
inline constexpr ScreenMode default_ = ScreenMode::all;
inline constexpr std::array<ScreenMode, 3> allCases = {ScreenMode::all, ScreenMode::main, ScreenMode::choose};

std::string_view rawValue(ScreenMode mode);
std::optional<ScreenMode> fromRawValue(std::string_view raw);
std::string title(ScreenMode mode);

/// The stored mode when it names one; else `choose` when a screen name was saved before modes existed, else `all`.
ScreenMode resolve(std::optional<std::string_view> stored, std::optional<std::string_view> chosenName);

}  // namespace ScreenModes
}  // namespace skerrow
