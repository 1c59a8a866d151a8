// The Home grid lives in the preferences file as text: what the layout writes must come back unchanged.
#include "Skerrow/Platform/PreferencesStore.h"

#include "SkerrowKit/Features/Home/HomeGrid.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

using namespace skerrow;

// Each test writes the preferences file, lets the store go and reads through a new one, so only
// what reached the file counts. The home is declared before the path because the path is taken
// from it.
class HomeGridPreferencesTest : public testing::Test {
protected:
    test::TempHome home;
    std::string path = (home.configFolder() / "preferences.json").string();

    /// The Home preferences as a fresh start of the app reads them.
    struct Read {
        std::optional<std::string> grid;
        HomeWidgets widgets;
        IslandSize size;
    };
    Read reopen()
    {
        PreferencesStore store(path);
        const Preferences& defaults = store.preferences();
        const auto grid = defaults.string(HomeGrid::key);
        const auto widgets = defaults.string(HomeWidgets::key);
        // The widgets are resolved from the stored list together with the grid, the customized
        // flag and the size. A missing list is judged from the others, as the old-format test
        // shows, and a missing flag reads as false.
        return {grid,
                HomeWidgets::resolve(widgets, grid, defaults.boolean(HomeWidgets::customizedKey).value_or(false),
                                     IslandSizes::fromStored(defaults.string(IslandSizes::key))),
                IslandSizes::fromStored(defaults.string(IslandSizes::key))};
    }
};

TEST_F(HomeGridPreferencesTest, anEditedGridComesBackByteForByte)
{
    const HomeWidgets widgets = HomeWidgets::standard(IslandSize::half);
    HomeGrid grid = HomeGrid::defaultLayout(IslandSize::half, widgets);
    // Both edits have to succeed, or the default layout would be stored and the test would prove
    // less.
    ASSERT_TRUE(grid.move(HomeWidget::notes, 8, 2, IslandSize::half));
    ASSERT_TRUE(grid.resizeReflow(HomeWidget::calendar, {4, 2}, IslandSize::half));
    {
        // The scope ends this store before the file is opened again.
        PreferencesStore store(path);
        store.preferences().apply({
            {std::string(HomeGrid::key), grid.stored()},
            {std::string(HomeWidgets::key), widgets.stored()},
            {std::string(HomeWidgets::customizedKey), true},
            {std::string(IslandSizes::key), "half"},
        });
    }

    const Read read = reopen();
    ASSERT_TRUE(read.grid);
    EXPECT_EQ(*read.grid, grid.stored());
    EXPECT_EQ(read.widgets, widgets);
    EXPECT_EQ(read.size, IslandSize::half);
    const HomeGrid again = HomeGrid::resolve(read.grid, read.widgets, read.size, read.size);
    EXPECT_EQ(again, grid);
    // Compares the placement at this size as well as the grid itself.
    EXPECT_EQ(again.placed(IslandSize::half), grid.placed(IslandSize::half));
}

TEST_F(HomeGridPreferencesTest, aFirstFormatGridIsKeptAsWrittenUntilTheNextEdit)
{
    // As an old version wrote it: named sizes, its own key order and spacing.
    const std::string old = R"({ "items" : [ {"widget":"music","size":"large","col":0,"row":0},)"
                            R"( {"size":"strip","widget":"usage","row":2,"col":0},)"
                            R"( {"widget":"agents","col":4,"row":0} ] })";
    // The grid is a JSON string inside a JSON file, so the dump only escapes it; its odd spacing
    // and key order survive.
    test::writeFile(path, nlohmann::json{{"homeGrid", old}, {"islandSize", "large"}}.dump(2));

    const Read read = reopen();
    ASSERT_TRUE(read.grid);
    EXPECT_EQ(*read.grid, old);
    EXPECT_EQ(read.widgets, HomeWidgets::legacy()) << "a grid from before the stored list keeps its five cards";

    HomeGrid grid = HomeGrid::resolve(read.grid, read.widgets, read.size, read.size);
    EXPECT_EQ(grid.item(HomeWidget::music), (HomeGridItem{HomeWidget::music, 4, 2, 0, 0, false}));
    // The named sizes become numbers: "large" is 4 by 2, and "strip" at row 2, column 0 becomes 8
    // by 1 at 0, 2 with its flag set.
    EXPECT_EQ(grid.item(HomeWidget::usage), (HomeGridItem{HomeWidget::usage, 8, 1, 0, 2, true}));
    {
        PreferencesStore store(path);
        // Reading left the old text alone; this store replaces it with the current format, which
        // then comes back unchanged.
        store.preferences().set(HomeGrid::key, grid.stored());
    }
    EXPECT_EQ(reopen().grid, grid.stored());
}
