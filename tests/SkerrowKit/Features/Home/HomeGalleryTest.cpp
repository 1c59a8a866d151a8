/*
 * Checks the list in which widgets are turned on, off and reordered. Rows are built from the
 * stored order, the modules that are off and whether the mirror is hidden; taps, drops and move
 * actions then take the list together with those rows and give a new list. Because a widget can be
 * on without being listed, a row index and a list index may differ, and several tests turn on that
 * difference.
 */
#include "SkerrowKit/Features/Home/HomeGallery.h"

#include <gtest/gtest.h>

#include <string>

using namespace skerrow;

namespace {

// Builds a list from comma-separated names, the same form stored() gives back for comparison.
HomeWidgets list(const std::string& names) { return HomeWidgets::fromStored(names); }

std::vector<HomeWidget> widgetsOf(const std::vector<HomeGalleryRow>& rows)
{
    std::vector<HomeWidget> out;
    for (const auto& row : rows) out.push_back(row.widget);
    return out;
}

// Shared by the drag, drop and move tests; slots 0 to 4 are the enabled ones.
const HomeWidgets five = list("music,calendar,timer,agents,usage");

}  // namespace

TEST(HomeGallery, listsTheWidgetsThatAreOnInOrderThenTheOthersAndNoneWhoseModuleIsOff)
{
    const auto rows = HomeGallery::rows(list("timer,music,agents"), {HomeWidget::music, HomeWidget::weather}, false);
    // Asserted rather than expected, because the checks below index into the rows and would run
    // past the end of a short list.
    ASSERT_EQ(rows.size(), 13u) << "fifteen widgets less the two whose module is off";
    const auto listed = widgetsOf(rows);
    EXPECT_EQ(std::vector(listed.begin(), listed.begin() + 4),
              (std::vector{HomeWidget::timer, HomeWidget::agents, HomeWidget::calendar, HomeWidget::usage}))
        << "music is on but not listed; the others follow in case order";
    EXPECT_TRUE(rows[0].active() && rows[1].active());
    EXPECT_FALSE(rows[2].on || rows[2].active());
    EXPECT_EQ(HomeGallery::rows(list("timer,music,agents"), {}, false)[1].widget, HomeWidget::music)
        << "back in its place once its module is on";
}

TEST(HomeGallery, aHiddenMirrorIsNeverActiveAndATapShowsItOn)
{
    // Starts once with the mirror on and once with it off. Both must end with it on: a plain
    // toggle would turn off a widget the user cannot see.
    for (const char* names : {"timer,mirror", "timer"}) {
        SCOPED_TRACE(names);
        const auto rows = HomeGallery::rows(list(names), {}, true);
        // No module is off here, so the mirror is listed in either case and the search finds it.
        const auto mirror = *std::find_if(rows.begin(), rows.end(),
                                          [](auto r) { return r.widget == HomeWidget::mirror; });
        EXPECT_TRUE(mirror.hidden);
        EXPECT_FALSE(mirror.active());
        EXPECT_EQ(HomeGallery::tapped(list(names), mirror).stored(), "timer,mirror") << "on, or left on";
    }
    const auto shown = HomeGallery::rows(list("timer,mirror"), {}, false);
    EXPECT_TRUE(shown[1].active());
    EXPECT_EQ(HomeGallery::tapped(list("timer,mirror"), shown[1]).stored(), "timer") << "a shown one toggles";
}

TEST(HomeGallery, aTapTurnsAWidgetOnAtTheEndOrOffBackAmongTheOthers)
{
    const auto rows = HomeGallery::rows(five, {}, false);
    // Row 5 is the first widget that is off, and a tap appends it whatever its case order.
    EXPECT_EQ(HomeGallery::tapped(five, rows[5]).stored(), "music,calendar,timer,agents,usage,mirror");
    const HomeWidgets off = HomeGallery::tapped(five, rows[1]);
    EXPECT_EQ(off.stored(), "music,timer,agents,usage");
    EXPECT_EQ(widgetsOf(HomeGallery::rows(off, {}, false))[4], HomeWidget::calendar) << "first of the others";
}

TEST(HomeGallery, aDragLandsOnTheNearestRowWithinTheEnabledList)
{
    // Rows are 44 points apart. A drag of 21 stays and 22, exactly half, moves one row in either
    // direction. From row 1, 100 points are 2.27 rows, so the target is 3. Results are kept within
    // 0 to 4.
    const struct {
        int from;
        double dy;
        int expected;
    } cases[] = {
        {1, 21, 1},    {1, 22, 2},  {1, -21, 1},  {1, -22, 0},
        {3, -22, 2},   {1, 100, 3}, {1, 1000, 4},  // far below the last enabled row: the last enabled slot
        {3, -1000, 0}, {0, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(HomeGallery::target(c.from, c.dy, five), c.expected) << c.from << " " << c.dy;
    EXPECT_EQ(HomeGallery::target(0, 100, list("")), 0) << "an empty list";
}

TEST(HomeGallery, theRowsPassedOverMakeWayByOnePitch)
{
    // The dragged row follows the pointer by dy. Dragging row 1 by 100 targets row 3, so rows 2
    // and 3 move up by 44; dragging row 3 by -100 targets row 1, so rows 1 and 2 move down.
    const struct {
        int dragged;
        double dy;
        std::vector<double> offsets;
    } cases[] = {
        {1, 100, {0, 100, -44, -44, 0}},
        {3, -100, {0, 44, 44, -100, 0}},
        {2, 10, {0, 0, 10, 0, 0}},
    };
    for (const auto& c : cases) {
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(HomeGallery::offset(j, c.dragged, c.dy, five), c.offsets[std::size_t(j)])
                << c.dragged << " " << j;
    }
    EXPECT_EQ(HomeGallery::offset(2, std::nullopt, 100, five), 0) << "nothing dragged";
}

TEST(HomeGallery, aDropTakesThePlaceOfTheRowItLandsOnUnlessThatIsOffOrMissing)
{
    const auto rows = HomeGallery::rows(five, {}, false);
    // Dragging row 1 by 100 puts calendar where agents was, and agents moves up. Index 9 lies past
    // the five enabled rows, so the order stays.
    const struct {
        const char* name;
        int from;
        double dy;
        std::string expected;
    } cases[] = {
        {"down onto row 3", 1, 100, "music,timer,agents,calendar,usage"},
        {"up onto the first", 4, -1000, "usage,music,calendar,timer,agents"},
        {"its own place", 2, 21, "music,calendar,timer,agents,usage"},
        {"a row that is not there", 9, 0, "music,calendar,timer,agents,usage"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HomeGallery::dropped(five, rows, c.from, c.dy).stored(), c.expected) << c.name;

    // With music's module off the list has five but the rows only four that are on: the last slot is a row that
    // is off, and the drop changes nothing.
    const auto fewer = HomeGallery::rows(five, {HomeWidget::music}, false);
    EXPECT_EQ(HomeGallery::dropped(five, fewer, 0, 1000).stored(), five.stored());
    // Music is on but not listed, so timer is row 0 and the only enabled row. A drag of 44 leads
    // to slot 1, which the two-entry list allows but where the row is off, so nothing moves.
    const auto two = list("music,timer");
    EXPECT_EQ(HomeGallery::dropped(two, HomeGallery::rows(two, {HomeWidget::music, HomeWidget::calendar}, false), 0, 44)
                  .stored(),
              "music,timer")
        << "beyond the listed rows";
}

TEST(HomeGallery, theMoveActionsStopAtTheEndsOfTheWidgetsThatAreOn)
{
    const auto rows = HomeGallery::rows(five, {}, false);
    // A move swaps a widget with its enabled neighbour. Usage has only rows that are off below it,
    // so moving it down leaves the list as it was.
    const struct {
        const char* name;
        HomeWidget widget;
        int by;
        std::string expected;
    } cases[] = {
        {"down", HomeWidget::calendar, 1, "music,timer,calendar,agents,usage"},
        {"up", HomeWidget::calendar, -1, "calendar,music,timer,agents,usage"},
        {"up from the first", HomeWidget::music, -1, five.stored()},
        {"down from the last that is on", HomeWidget::usage, 1, five.stored()},
        {"a widget that is off", HomeWidget::weather, -1, five.stored()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HomeGallery::shifted(five, rows, c.widget, c.by).stored(), c.expected) << c.name;
}
