/*
 * Works in two steps: `action` turns a key code into an intent without knowing the tabs, and `tab`
 * resolves that intent against the visible ones. `Close` and `Preferences` name no tab, so `tab`
 * gives nothing for them and the caller has to handle them itself.
 */
#include "SkerrowKit/Island/KeyboardNav.h"

#include "SkerrowKit/Island/SwipeTracker.h"

#include <algorithm>
#include <array>

namespace skerrow::KeyboardNav {

std::optional<Action> action(std::uint16_t keyCode, bool command)
{
    switch (keyCode) {
    case 53: return Close{};
    case 123: return PreviousTab{};
    case 124: return NextTab{};
    default: break;
    }
    if (!command) return std::nullopt;
    if (keyCode == 43) return Preferences{};
    // The index plus one is the position, so the order matters: code 23 at index 4 picks tab 5,
    // and code 22 at index 5 picks tab 6.
    constexpr std::array<std::uint16_t, 9> digits = {18, 19, 20, 21, 23, 22, 26, 28, 25};
    const auto found = std::find(digits.begin(), digits.end(), keyCode);
    if (found == digits.end()) return std::nullopt;
    return Tab{static_cast<int>(found - digits.begin()) + 1};
}

std::optional<IslandTab> tab(const Action& action, IslandTab current, std::span<const IslandTab> visible)
{
    if (const auto* pick = std::get_if<Tab>(&action)) {
        // With seven tabs visible, Command with 8 or 9 picks nothing.
        if (pick->position < 1 || static_cast<std::size_t>(pick->position) > visible.size()) return std::nullopt;
        return visible[static_cast<std::size_t>(pick->position) - 1];
    }
    if (std::holds_alternative<NextTab>(action)) return SwipeTracker::tab(current, IslandGesture::next, visible);
    if (std::holds_alternative<PreviousTab>(action)) {
        return SwipeTracker::tab(current, IslandGesture::previous, visible);
    }
    return std::nullopt;
}

}  // namespace skerrow::KeyboardNav
