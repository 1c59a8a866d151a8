/*
 * Chooses the screen that hosts the island, decides when it may move, and sizes what the other
 * screens show. Screens are remembered by key rather than position, so the last host is found
 * again after the list changes order. `used` records the host and the time of a change, which
 * `step` and `canMove` then measure the cooldown against. The remaining functions are static and
 * depend on their arguments alone.
 */
#include "SkerrowKit/Island/IslandScreenHost.h"

#include "SkerrowKit/Island/NotchGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace skerrow {
namespace {

// An empty name counts as no choice, and of several equal names the first wins.
std::optional<std::size_t> namedIndex(const std::optional<std::string>& chosenName,
                                      const std::vector<std::string>& names)
{
    if (!chosenName || chosenName->empty()) return std::nullopt;
    const auto found = std::find(names.begin(), names.end(), *chosenName);
    if (found == names.end()) return std::nullopt;
    return static_cast<std::size_t>(found - names.begin());
}

}  // namespace

std::optional<std::size_t> ScreenChoice::index(const std::optional<std::string>& chosenName,
                                               const std::vector<std::string>& names,
                                               const std::vector<double>& safeTops,
                                               std::optional<std::size_t> mainIndex)
{
    if (auto named = namedIndex(chosenName, names)) return named;
    return NotchGeometry::preferredScreenIndex(safeTops, mainIndex);
}

std::vector<std::string> IslandScreenHost::keys(const std::vector<std::string>& names)
{
    std::map<std::string, int> seen;
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const auto& name : names) {
        // Counting from 1 leaves the first screen's name bare: two screens called "Desk" get the
        // keys "Desk" and "Desk #2".
        const int occurrence = ++seen[name];
        out.push_back(occurrence == 1 ? name : name + " #" + std::to_string(occurrence));
    }
    return out;
}

std::optional<std::size_t> IslandScreenHost::hostIndex(ScreenMode mode, const std::optional<std::string>& chosenName,
                                                       const std::vector<std::string>& names,
                                                       const std::vector<double>& safeTops,
                                                       std::optional<std::size_t> mainIndex) const
{
    const auto used = usedIndex(names);
    // When the last host is gone, this mode skips the name lookup and falls through to the
    // preferred screen.
    if (mode == ScreenMode::all && used) return used;
    if (mode == ScreenMode::choose) {
        // Of several screens with the chosen name, the one the island was last on.
        if (used && chosenName && names[*used] == *chosenName) return used;
        if (auto named = namedIndex(chosenName, names)) return named;
    }
    // Mode `main` arrives here directly, whatever screen was used last.
    return NotchGeometry::preferredScreenIndex(safeTops, mainIndex);
}

std::optional<std::size_t> IslandScreenHost::usedIndex(const std::vector<std::string>& names) const
{
    if (!lastUsed) return std::nullopt;
    const auto screenKeys = keys(names);
    const auto found = std::find(screenKeys.begin(), screenKeys.end(), *lastUsed);
    if (found == screenKeys.end()) return std::nullopt;
    // `keys` returns one entry per name in the same order, so a position among the keys is also
    // one among the names.
    return static_cast<std::size_t>(found - screenKeys.begin());
}

std::vector<std::size_t> IslandScreenHost::presenceIndices(ScreenMode mode, std::optional<std::size_t> hostIndex,
                                                           std::size_t count)
{
    std::vector<std::size_t> out;
    // Without a known host no handles are listed, since there would be no screen to leave out.
    if (mode != ScreenMode::all || count < 2 || !hostIndex) return out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i != *hostIndex) out.push_back(i);
    }
    return out;
}

IslandScreenHost::MoveStep IslandScreenHost::step(std::string_view target, const std::optional<std::string>& hostKey,
                                                  bool islandOpen, bool explicit_, double at) const
{
    // This test comes first, so a request for the current host neither closes an open island nor
    // waits.
    if (hostKey && *hostKey == target) return MoveStep::stay;
    // An automatic move never closes an open island; it waits until the island is closed.
    if (islandOpen) return explicit_ ? MoveStep::closeFirst : MoveStep::wait;
    // After a change at 10.0, an automatic move at 10.6 waits and one at 11.0 goes ahead, because
    // exactly one second is no longer below the cooldown. Before the first recorded change nothing
    // holds it back.
    if (!explicit_ && movedAt && at - *movedAt < cooldown) return MoveStep::wait;
    return MoveStep::move;
}

bool IslandScreenHost::canMove(std::string_view target, const std::optional<std::string>& hostKey, bool islandOpen,
                               double at) const
{
    if (hostKey && *hostKey == target) return false;
    if (islandOpen) return false;
    // The counterpart of the test in `step`, with the same boundary: exactly one second is enough.
    return !movedAt || at - *movedAt >= cooldown;
}

bool IslandScreenHost::dropOverrides(std::string_view target, const std::optional<std::string>& current)
{
    // With no current screen, any target overrides.
    return !current || *current != target;
}

void IslandScreenHost::used(std::string_view key, double at)
{
    // The comparison must come before `lastUsed` is overwritten, or no change would be seen and
    // the cooldown would never start.
    if (!lastUsed || *lastUsed != key) movedAt = at;
    lastUsed = std::string(key);
}

Rect IslandScreenHost::hitFrame(std::optional<Size> notch, const Rect& screen)
{
    // A screen 700 wide gives 175; one 1920 wide would give 480 and is held to 200.
    const Size size = notch.value_or(Size{std::min(std::floor(screen.width * 0.25), 200.0), 28});
    return NotchGeometry::frame(size, screen);
}

bool IslandScreenHost::mirrors(ScreenMode mode, bool activityVisible)
{
    return mode == ScreenMode::all && activityVisible;
}

Rect IslandScreenHost::mirrorFrame(std::optional<Size> notch, const Rect& screen, double wing)
{
    const Size bar = notch.value_or(NotchGeometry::fallbackBarSize);
    // The wing counts once per side, so a bar of 200 with wings of 40 is 280 wide; the height
    // stays that of the bar.
    return NotchGeometry::frame(Size{bar.width + 2 * wing, bar.height}, screen);
}

bool IslandScreenHost::showsHandle(bool hasNotch, NoNotchBarStyle style)
{
    return !hasNotch && style != NoNotchBarStyle::activityOnly;
}

}  // namespace skerrow
