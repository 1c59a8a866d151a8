#pragma once

#include "SkerrowKit/Island/NoNotchBarStyle.h"
#include "SkerrowKit/Island/ScreenMode.h"
#include "SkerrowKit/Support/Geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The screen lists below describe the platform's screens in its order: `names` are their localised names,
/// `safeTops` their top safe-area insets, `mainIndex` the main screen's position (nothing when unlisted).

/// The chosen screen by name, else the preferred screen, whatever the mode.
namespace ScreenChoice {

std::optional<std::size_t> index(const std::optional<std::string>& chosenName, const std::vector<std::string>& names,
                                 const std::vector<double>& safeTops, std::optional<std::size_t> mainIndex);

}  // namespace ScreenChoice

/// Where the island lives, with a cooldown so that resting on another screen's handle cannot make it hop back
/// and forth. Times are seconds of a monotonic clock.
struct IslandScreenHost {
    enum class MoveStep { stay, wait, closeFirst, move };

    static constexpr double cooldown = 1;

    /// Key of the screen that hosted the island last (see `keys`).
    std::optional<std::string> lastUsed;
    /// When `lastUsed` last changed.
    std::optional<double> movedAt;

    IslandScreenHost() = default;
    explicit IslandScreenHost(std::optional<std::string> lastUsed) : lastUsed(std::move(lastUsed)) {}

    /// One key per screen: its name, with " #2", " #3"… for later screens of the same name.
    static std::vector<std::string> keys(const std::vector<std::string>& names);

    /// Position of the screen of `lastUsed` among the screens now, when it is still connected.
    std::optional<std::size_t> usedIndex(const std::vector<std::string>& names) const;

    /// The host: in mode `all` the screen used last, in `choose` the chosen name (the one used last of several
    /// with that name), else, and when those are gone, the preferred screen.
    std::optional<std::size_t> hostIndex(ScreenMode mode, const std::optional<std::string>& chosenName,
                                         const std::vector<std::string>& names, const std::vector<double>& safeTops,
                                         std::optional<std::size_t> mainIndex) const;

    /// The screens that show a presence handle: in mode `all` every screen but the host, when there are two or more.
    static std::vector<std::size_t> presenceIndices(ScreenMode mode, std::optional<std::size_t> hostIndex,
                                                    std::size_t count);

    /// What a move to `target` must do now. An explicit move (a click, a forced retry) skips the cooldown.
    MoveStep step(std::string_view target, const std::optional<std::string>& hostKey, bool islandOpen, bool explicit_,
                  double at) const;
    /// A move is possible now: another screen, the island closed, and the cooldown over, explicit or not.
    bool canMove(std::string_view target, const std::optional<std::string>& hostKey, bool islandOpen, double at) const;
    static bool dropOverrides(std::string_view target, const std::optional<std::string>& current);

    /// Records the host; using the same screen again keeps the time of the last real change.
    void used(std::string_view key, double at);

    /// The hover area on a non-host screen: its notch, or a quarter of its width (at most 200) by 28.
    static Rect hitFrame(std::optional<Size> notch, const Rect& screen);
    /// Non-host screens mirror the closed island only in mode `all` while an activity shows.
    static bool mirrors(ScreenMode mode, bool activityVisible);
    static Rect mirrorFrame(std::optional<Size> notch, const Rect& screen, double wing);
    static bool showsHandle(bool hasNotch, NoNotchBarStyle style);

    bool operator==(const IslandScreenHost&) const = default;
};

}  // namespace skerrow
