/*
 * Reads the island's display preferences and turns a change of them into layout work. A caller
 * keeps the last `Screen`, reads a new one and passes both to `compare`; island size and ring are
 * read separately.
 */
#include "SkerrowKit/Island/ShellPreferences.h"

#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/NoNotchBarStyle.h"
#include "SkerrowKit/Island/NotchGeometry.h"
#include "SkerrowKit/Support/Preferences.h"

namespace skerrow::ShellPreferences {

Screen Screen::read(const Preferences& defaults)
{
    const auto choice = defaults.string(IslandBehavior::screenKey);
    const auto mode = defaults.string(ScreenModes::key);
    // `resolve` gets the raw optionals, so an absent choice reaches it as nothing, whereas
    // `choice` holds the empty text for both.
    return {
        .choice = choice.value_or(""),
        .mode = ScreenModes::resolve(mode ? std::optional<std::string_view>(*mode) : std::nullopt,
                                     choice ? std::optional<std::string_view>(*choice) : std::nullopt),
        .barStyle = defaults.string(NoNotchBarStyles::storageKey).value_or(""),
    };
}

ScreenChange compare(const Screen& last, const Screen& now)
{
    if (last == now) return {};
    // A new bar style alone gives `relayout` without `clearsDragOverride`.
    return {.relayout = true, .clearsDragOverride = last.choice != now.choice || last.mode != now.mode};
}

IslandSize islandSize(const Preferences& defaults)
{
    const auto stored = defaults.string(IslandSizes::key);
    return IslandSizes::fromStored(stored ? std::optional<std::string_view>(*stored) : std::nullopt);
}

bool notchRing(const Preferences& defaults) { return defaults.boolean(NotchRing::storageKey).value_or(false); }

}  // namespace skerrow::ShellPreferences
