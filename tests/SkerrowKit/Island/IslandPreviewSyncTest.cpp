/*
 * Checks what a preview of the island reads from stored preferences and how far it is scaled to
 * fit. Each stored case is read together with the tab on show, and the result names another tab
 * only when that one can no longer be shown.
 */
#include "SkerrowKit/Island/IslandPreviewSync.h"

#include "SkerrowKit/Support/Preferences.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(IslandPreviewSync, followsTheStoredTabsModulesAndSize)
{
    struct Case {
        const char* name;
        nlohmann::json stored;
        IslandTab shown;
        // Empty means the shown tab may stay; a value is the tab to switch to. With home and tray
        // hidden, a preview on home moves to clipboard.
        std::optional<IslandTab> tab;
        IslandSize size;
    };
    for (const Case& c : {
             // An explicit object, because empty braces would make a JSON null. Unknown or wrongly
             // typed sizes further down fall back to normal.
             Case{"nothing stored", nlohmann::json::object(), IslandTab::timer, std::nullopt, IslandSize::normal},
             Case{"the shown page hidden",
                  {{"hiddenTabs", "home,tray"}},
                  IslandTab::home,
                  IslandTab::clipboard,
                  IslandSize::normal},
             Case{"all but one hidden",
                  {{"hiddenTabs", "home,tray,clipboard,sessions,usage,shortcuts"}},
                  IslandTab::timer,
                  std::nullopt,
                  IslandSize::normal},
             Case{"its module switched off",
                  {{"module.timer", false}},
                  IslandTab::timer,
                  IslandTab::home,
                  IslandSize::normal},
             Case{"large", {{"islandSize", "large"}}, IslandTab::home, std::nullopt, IslandSize::large},
             Case{"an unknown size", {{"islandSize", "huge"}}, IslandTab::home, std::nullopt, IslandSize::normal},
             Case{"a size of the wrong type", {{"islandSize", 2}}, IslandTab::home, std::nullopt, IslandSize::normal},
         }) {
        SCOPED_TRACE(c.name);
        const MemoryPreferences defaults(c.stored);
        const auto sync = IslandPreviewSync::read(defaults, c.shown);
        EXPECT_EQ(sync.tab, c.tab);
        EXPECT_EQ(sync.islandSize, c.size);
    }
    const MemoryPreferences timerOff(nlohmann::json{{"module.timer", false}});
    EXPECT_FALSE(IslandPreviewSync::read(timerOff, IslandTab::home).tabLayout.isVisible(IslandTab::timer));
}

// The smaller of the two ratios wins, capped at 1. For 390 the width gives 390 / 780 = 0.5, below
// the height's 190 / 300.
TEST(IslandPreviewSync, scalesDownToTheWidthOrTheHeightButNeverUp)
{
    const Size open{780, 300};
    EXPECT_DOUBLE_EQ(IslandPreviewSync::scale(open, 390), 0.5);
    EXPECT_DOUBLE_EQ(IslandPreviewSync::scale(open, 5000), 190.0 / 300);
    EXPECT_DOUBLE_EQ(IslandPreviewSync::scale({100, 50}, 5000), 1);
    // A zero in either dimension or in the available width gives 0, so no division by zero reaches
    // the result.
    for (auto [size, width] : {std::pair{Size{0, 300}, 500.0}, {Size{780, 0}, 500.0}, {open, 0.0}}) {
        EXPECT_EQ(IslandPreviewSync::scale(size, width), 0);
    }
}
