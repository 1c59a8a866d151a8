/*
 * Checks how stored JSON becomes screen, size and ring settings, with wrong types and unknown
 * texts falling back to defaults. Two screen readings are then compared, the older one first, to
 * see whether the change needs a new layout and whether it also drops the dragged screen.
 */
#include "SkerrowKit/Island/ShellPreferences.h"
#include "SkerrowKit/Support/Preferences.h"

#include <gtest/gtest.h>

using namespace skerrow;
using nlohmann::json;

TEST(ShellPreferences, onlyAScreenChoiceOrModeChangeForgetsTheDraggedScreen)
{
    const auto read = [](json stored) { return ShellPreferences::Screen::read(MemoryPreferences(std::move(stored))); };
    const auto base = read({{"screenName", "HDMI-1"}, {"screenMode", "choose"}});
    EXPECT_EQ(read(json::object()), (ShellPreferences::Screen{"", ScreenMode::all, ""}));
    // A number for the name and a boolean for the bar style are read as if the keys were absent,
    // not converted to text.
    EXPECT_EQ(read({{"screenName", 3}, {"noNotchBarStyle", true}}),
              (ShellPreferences::Screen{"", ScreenMode::all, ""}));

    struct Case {
        const char* name;
        json stored;
        ShellPreferences::ScreenChange change;
    };
    // Every row restates the complete stored object, because a key left out would read as its
    // default and count as a second change against base.
    const Case cases[] = {
        {"nothing", {{"screenName", "HDMI-1"}, {"screenMode", "choose"}}, {}},
        {"bar style alone",
         {{"screenName", "HDMI-1"}, {"screenMode", "choose"}, {"noNotchBarStyle", "alwaysVisible"}},
         {.relayout = true, .clearsDragOverride = false}},
        {"screen", {{"screenName", "DP-2"}, {"screenMode", "choose"}}, {.relayout = true, .clearsDragOverride = true}},
        {"mode", {{"screenName", "HDMI-1"}, {"screenMode", "main"}}, {.relayout = true, .clearsDragOverride = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShellPreferences::compare(base, read(c.stored)), c.change);
    }
}

TEST(ShellPreferences, sizeAndRingFallBackOnUnknownValues)
{
    const auto size = [](json value) {
        return ShellPreferences::islandSize(MemoryPreferences(json{{"islandSize", value}}));
    };
    EXPECT_EQ(size("large"), IslandSize::large);
    EXPECT_EQ(size("half"), IslandSize::half);
    // Names match by exact case, so this falls back to normal just as the number below does.
    EXPECT_EQ(size("Large"), IslandSize::normal);
    EXPECT_EQ(size(2), IslandSize::normal);
    EXPECT_EQ(ShellPreferences::islandSize(MemoryPreferences()), IslandSize::normal);

    EXPECT_TRUE(ShellPreferences::notchRing(MemoryPreferences(json{{"notchRing", true}})));
    // Only a JSON boolean turns the ring on; the text "true" counts as off.
    EXPECT_FALSE(ShellPreferences::notchRing(MemoryPreferences(json{{"notchRing", "true"}})));
    EXPECT_FALSE(ShellPreferences::notchRing(MemoryPreferences()));
}
