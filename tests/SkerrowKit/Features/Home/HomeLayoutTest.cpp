/*
 * Checks how stored preferences and the state of the moment, such as calendar access, edit mode or
 * an idle player, combine into the cards that Home draws, and what an edit writes back. Most tests
 * take standardHome, change a field or two and ask again; answers follow the fields as they stand
 * at the call, so a flag has to be set before the question. Edits return a batch of preferences
 * and leave the layout's own stored fields alone. Tests therefore read the new grid from the batch
 * through storedGridAfter.
 */
#include "tests/SkerrowKit/Features/Home/GridNotation.h"

#include "SkerrowKit/Features/Home/HomeLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace skerrow;
using W = HomeWidget;

namespace {

/// The normal size's standard Home, customised so music shows, with every card placed by hand.
HomeLayout standardHome()
{
    HomeLayout layout;
    layout.storedWidgets = "music,calendar,timer,agents,usage";
    // The cards take 6 + 2 + 1 + 1 + 2 = 12 cells, the whole 6 by 2 grid, so there is no gap to
    // fill until a test hides or removes a card.
    layout.storedGrid = GridNotation::storedText(
        GridNotation::cards({"music 3x2@0,0", "calendar 2x1@3,0", "timer 1x1@5,0", "agents 1x1@3,1", "usage 2x1@4,1"}));
    layout.customized = true;
    layout.calendarGranted = true;
    return layout;
}

// Goes through drawnItems and not just the grid's items, because gaps are filled only in that last
// step.
std::vector<std::string> drawn(const HomeLayout& layout)
{
    return GridNotation::texts(layout.drawnItems(layout.grid()));
}

// Needs a batch that writes the grid as readable text; it parses that text again, so the tests
// compare cards and not JSON formatting.
std::vector<std::string> storedGridAfter(const PreferenceBatch& batch)
{
    const auto& value = batch.at(std::string(HomeGrid::key));
    return GridNotation::texts(HomeGrid::fromStored(value->get<std::string>())->items);
}

}  // namespace

TEST(HomeLayout, hiddenCardsLeaveTheDrawnGridButNotTheEnabledList)
{
    struct Case {
        const char* name;
        void (*adjust)(HomeLayout&);
        W missing;
    };
    const Case cases[] = {
        {"mirror hidden",
         [](HomeLayout& l) {
             // The standard list has no mirror, so it is switched on first. The stored grid holds
             // no mirror card either, which means that storedFullGrid has to add one for an
             // enabled widget.
             l.storedWidgets = "music,mirror";
             l.mirrorHidden = true;
         },
         W::mirror},
        {"idle music, never customised", [](HomeLayout& l) { l.customized = false; }, W::music},
        {"calendar without access", [](HomeLayout& l) { l.calendarGranted = false; }, W::calendar},
        {"module off", [](HomeLayout& l) { l.refused = {W::agents}; }, W::agents},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HomeLayout layout = standardHome();
        c.adjust(layout);
        // Hiding takes a widget out of activeWidgets and the visible grid only. It stays on the
        // enabled list and in the full grid, so its place is still known when it can show again.
        EXPECT_TRUE(layout.widgets().isOn(c.missing));
        EXPECT_FALSE(layout.activeWidgets().isOn(c.missing));
        EXPECT_FALSE(layout.grid().item(c.missing));
        EXPECT_TRUE(layout.storedFullGrid().item(c.missing));
    }
}

TEST(HomeLayout, editingShowsIdleMusicAndTheCalendarWithoutAccess)
{
    HomeLayout layout = standardHome();
    layout.customized = false;
    layout.calendarGranted = false;
    EXPECT_FALSE(layout.grid().item(W::music));
    EXPECT_FALSE(layout.grid().item(W::calendar));
    // Edit mode alone brings both cards back: music is still idle and access to the calendar is
    // still missing.
    layout.editing = true;
    EXPECT_TRUE(layout.grid().item(W::music));
    EXPECT_TRUE(layout.grid().item(W::calendar));
}

TEST(HomeLayout, aPlayerThatWasPlayingAtOpeningKeepsTheMusicCard)
{
    HomeLayout layout = standardHome();
    layout.customized = false;
    // Without this line music would be hidden, as in the never customised case above.
    layout.idleAtOpen = false;
    EXPECT_TRUE(layout.grid().item(W::music));
}

TEST(HomeLayout, gapsAreFilledOnlyOutsideEditMode)
{
    HomeLayout layout = standardHome();
    layout.storedWidgets = "music,timer";
    layout.storedGrid = GridNotation::storedText(GridNotation::cards({"music 3x2@0,0", "timer 1x1@5,0"}));
    // Taken before edit mode is switched on, since drawn reads the flag. Music and the timer cover
    // 7 of 12 cells, so outside edit mode there is room to grow into.
    const auto shown = drawn(layout);
    layout.editing = true;
    EXPECT_EQ(drawn(layout), (std::vector<std::string>{"music 3x2@0,0", "timer 1x1@5,0"}));
    EXPECT_NE(shown, drawn(layout));
}

TEST(HomeLayout, nothingReadableStoredGivesTheDefaultLayout)
{
    // A missing text and an unreadable one must end the same way. The default for these five
    // widgets is the very arrangement that standardHome places by hand.
    for (std::optional<std::string> stored : {std::optional<std::string>{}, std::optional<std::string>{"{not json"}}) {
        HomeLayout layout = standardHome();
        layout.storedGrid = stored;
        EXPECT_EQ(GridNotation::texts(layout.grid().items),
                  (std::vector<std::string>{"music 3x2@0,0", "calendar 2x1@3,0", "timer 1x1@5,0", "agents 1x1@3,1",
                                            "usage 2x1@4,1"}));
    }
}

TEST(HomeLayout, anEditKeepsThePlacesOfHiddenCards)
{
    HomeLayout layout = standardHome();
    layout.calendarGranted = false;
    layout.refused = {W::usage};
    // Column 3 is where the hidden calendar sits in the stored grid, but the visible grid has no
    // calendar, so the timer may go there. Afterwards the stored text holds both "calendar
    // 2x1@3,0" and "timer 1x1@3,0": stored cards may overlap as long as one of them is hidden.
    const auto batch = layout.edit([](HomeGrid& grid) { grid.move(W::timer, 3, 0, IslandSize::normal); });
    const auto stored = storedGridAfter(batch);
    EXPECT_NE(std::find(stored.begin(), stored.end(), "calendar 2x1@3,0"), stored.end());
    EXPECT_NE(std::find(stored.begin(), stored.end(), "usage 2x1@4,1"), stored.end());
    EXPECT_NE(std::find(stored.begin(), stored.end(), "timer 1x1@3,0"), stored.end());
    EXPECT_EQ(batch.at(std::string(HomeWidgets::customizedKey)), nlohmann::json(true));
}

TEST(HomeLayout, theFirstEditStoresTheResolvedListOnce)
{
    HomeLayout layout = standardHome();
    layout.storedWidgets.reset();
    layout.customized = false;
    layout.idleAtOpen = false;
    // The callback changes nothing, yet the list is written, because until now it was only worked
    // out from defaults and could change with them.
    auto batch = layout.edit([](HomeGrid&) {});
    EXPECT_EQ(batch.at(std::string(HomeWidgets::key)), nlohmann::json(layout.widgets().stored()));
    // A refused edit still counts as the user's change.
    EXPECT_EQ(batch.at(std::string(HomeWidgets::customizedKey)), nlohmann::json(true));

    layout.storedWidgets = "timer";
    batch = layout.edit([](HomeGrid&) {});
    // Once a list is stored, an edit of the grid leaves it out of the batch.
    EXPECT_FALSE(batch.contains(std::string(HomeWidgets::key)));
}

TEST(HomeLayout, removingTakesTheWidgetOffTheListAndTheGrid)
{
    const HomeLayout layout = standardHome();
    const auto batch = layout.remove(W::timer);
    // The other widgets keep their order in the list.
    EXPECT_EQ(batch.at(std::string(HomeWidgets::key)), nlohmann::json("music,calendar,agents,usage"));
    const auto stored = storedGridAfter(batch);
    EXPECT_EQ(std::count_if(stored.begin(), stored.end(), [](auto& t) { return t.starts_with("timer"); }), 0);
    EXPECT_EQ(stored.size(), 4u);
}

TEST(HomeLayout, aNewListFromTheGalleryBringsTheGridInStep)
{
    HomeLayout layout = standardHome();
    // Timer, agents and usage go, music and calendar stay and weather is new: three cards, with
    // the new one after those kept.
    auto batch = layout.setWidgets(HomeWidgets({W::music, W::calendar, W::weather}));
    EXPECT_EQ(batch.at(std::string(HomeWidgets::key)), nlohmann::json("music,calendar,weather"));
    auto stored = storedGridAfter(batch);
    EXPECT_EQ(stored.size(), 3u);
    EXPECT_TRUE(stored[2].starts_with("weather"));

    // With no stored grid the cards come from the new list alone, so one widget gives one card.
    layout.storedGrid.reset();
    batch = layout.setWidgets(HomeWidgets({W::timer}));
    EXPECT_EQ(storedGridAfter(batch).size(), 1u);
}

TEST(HomeLayout, aStoredGridThatNoLongerFitsIsLaidOutAgain)
{
    // Edited from outside: cards beyond the grid, one overlapping another, a widget no longer enabled.
    HomeLayout layout = standardHome();
    layout.storedWidgets = "music,timer,agents";
    // The timer is larger than the grid and starts beyond it, agents overlaps music and hangs over
    // the bottom row, and weather is not on the list. Weather is dropped and the other three have
    // to be placed anew.
    layout.storedGrid = GridNotation::storedText(
        GridNotation::cards({"music 3x2@0,0", "timer 4x4@9,9", "agents 2x2@1,1", "weather 2x1@0,0"}));
    const auto items = layout.drawnItems(layout.grid());
    EXPECT_EQ(items.size(), 3u);
    for (const auto& a : items) {
        EXPECT_TRUE(a.inside(6, 2)) << GridNotation::text(a);
        // Comparing addresses skips only the card itself, so two equal cards would still be
        // reported as overlapping.
        for (const auto& b : items)
            if (&a != &b) EXPECT_FALSE(a.overlaps(b)) << GridNotation::text(a) << " / " << GridNotation::text(b);
    }
}

TEST(HomeLayout, cardsHiddenFromAStandardHomeLeaveTheirPlacesToTheCardsBeside)
{
    struct Case {
        const char* name;
        IslandSize size;
        bool customized;
        std::vector<std::string> drawn;
    };
    // The expected cards leave no hole. At half size with music they cover 20 + 2 + 2 + 2 + 2 + 1
    // + 1 + 10 = 40 cells of 10 by 4, and at large size 8 + 4 + 2 + 1 + 1 + 8 = 24 cells of 8 by
    // 3. The calendar is on both standard lists but appears in no case, as access to it is not
    // granted here.
    const Case cases[] = {
        {"half, music shown",
         IslandSize::half,
         true,
         {"music 10x2@0,0", "agents 2x1@0,2", "timer 2x1@2,2", "daySummary 2x1@4,2", "notes 2x1@6,2", "system 1x1@8,2",
          "awake 1x1@9,2", "usage 10x1@0,3 full"}},
        {"half, idle music",
         IslandSize::half,
         false,
         {"agents 10x2@0,0", "timer 2x1@0,2", "system 2x1@2,2", "daySummary 2x1@4,2", "awake 2x1@6,2", "notes 2x1@8,2",
          "usage 10x1@0,3 full"}},
        {"large, music shown",
         IslandSize::large,
         true,
         {"music 4x2@0,0", "agents 4x1@4,0", "timer 2x1@4,1", "system 1x1@6,1", "awake 1x1@7,1", "usage 8x1@0,2 full"}},
        {"large, idle music",
         IslandSize::large,
         false,
         {"agents 6x1@0,0", "timer 2x1@6,0", "system 6x1@0,1", "awake 2x1@6,1", "usage 8x1@0,2 full"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is stored, so both the widget list and the grid come from the standards for the
        // island size.
        HomeLayout layout;
        layout.islandSize = c.size;
        layout.customized = c.customized;
        std::vector<std::string> shown = drawn(layout);
        // Both sides are sorted because only the places matter here, not the order in which cards
        // are listed.
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> expected = c.drawn;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
    }
}
