/*
 * Feeds finger travel into the swipe recognisers by hand and reads the result from the island
 * model they drive. Two paths are covered: swipes over the notch, which open, close and switch
 * tabs, and swipes over the page, which switch tabs or pull at the ends of the row. Upward
 * scrolling over the page has its own, longer way to close. Travel adds up between calls, so each
 * test's sums depend on the order of its calls, and time moves only when the manual scheduler is
 * advanced.
 */
#include "Skerrow/Island/IslandSwipes.h"

#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Shell/ServiceGraph.h"

#include "tests/Skerrow/Island/TestIsland.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"

#include <QSignalSpy>

using namespace skerrow;

namespace {

/// The swipe recognisers as the composition root builds them beside the island model they drive.
class IslandSwipesTest : public test::IslandGraphTest {};

}  // namespace

TEST_F(IslandSwipesTest, aSwipeOverTheNotchOpensClosesAndSwitchesTabsKeepingTheDirection)
{
    const auto model = startedIsland();
    IslandSwipes& swipes = model.services().islandSwipes();
    // The true flag starts a new swipe and false continues it. The downward travel adds up as 25 +
    // 14 = 39, and the next single point reaches 40.
    swipes.swipe(true, 0, 25);
    swipes.swipe(false, 0, 14);
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded()) << "39 points down are not yet a swipe";
    swipes.swipe(false, 0, 1);
    scheduler->advance(1);
    EXPECT_TRUE(model->expanded()) << "fingers down by 40 points open the closed island";

    model->togglePin();
    // The pin is set so that the closing swipe at the end can be seen to clear it along with the
    // open state.
    ASSERT_TRUE(model->pinned());
    const int direction = model->tabDirection();
    swipes.swipe(true, -41, 3);
    EXPECT_EQ(model->tab(), IslandTab::tray) << "fingers left: the next tab";
    EXPECT_EQ(model->tabDirection(), direction) << "this path leaves the page transition's direction alone";
    // Still the same swipe, as the flag is false: 100 points back to the right would be far enough
    // for a switch, but this swipe has already made its one.
    swipes.swipe(false, 100, 0);
    EXPECT_EQ(model->tab(), IslandTab::tray) << "one switch per swipe";

    swipes.swipe(true, 0, -40);
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded()) << "fingers up close the open island";
    EXPECT_FALSE(model->pinned());
}

TEST_F(IslandSwipesTest, aSwipeOverThePageSwitchesTabsWithTheirDirectionAndPullsAtTheEnds)
{
    const auto model = startedIsland();
    IslandSwipes& swipes = model.services().islandSwipes();
    open(*model);
    QSignalSpy rubbers(&*model, &IslandModel::tabRubberChanged);

    EXPECT_FALSE(swipes.tabSwipe(SwipePhase::began, 0, 0, false));
    // The axis is decided on the sum, not on one event: 5 points sideways decide nothing, and the
    // next 4 make 9, past the threshold of 8.
    EXPECT_FALSE(swipes.tabSwipe(SwipePhase::changed, 5, 0, false)) << "no axis below 8 points";
    EXPECT_TRUE(swipes.tabSwipe(SwipePhase::changed, 4, 1, false)) << "sideways: the switcher owns the swipe";
    EXPECT_EQ(model->tab(), IslandTab::home) << "previous of the first tab: nothing to switch to";
    EXPECT_LT(model->tabRubber(), TabSwipe::maxRubber);
    EXPECT_GT(model->tabRubber(), 0.0) << "the page follows the pull at the start of the row";
    EXPECT_FALSE(swipes.tabSwipe(SwipePhase::ended, 0, 0, false)) << "a pull that switched nothing owns no momentum";
    EXPECT_EQ(model->tabRubber(), 0.0) << "letting go brings the page back";

    swipes.tabSwipe(SwipePhase::began, 0, 0, false);
    EXPECT_TRUE(swipes.tabSwipe(SwipePhase::changed, -45, 0, false));
    EXPECT_EQ(model->tab(), IslandTab::tray);
    EXPECT_EQ(model->tabDirection(), 1);
    swipes.tabSwipe(SwipePhase::ended, 0, 0, false);
    EXPECT_TRUE(swipes.tabSwipe(SwipePhase::momentum, 0, 0, false)) << "the momentum of a switch is owned";

    // The island is on tray now, so the same distance to the right finds a previous tab and
    // switches instead of pulling.
    swipes.tabSwipe(SwipePhase::began, 0, 0, false);
    swipes.tabSwipe(SwipePhase::changed, 45, 0, false);
    EXPECT_EQ(model->tab(), IslandTab::home);
    EXPECT_EQ(model->tabDirection(), -1);

    swipes.tabSwipe(SwipePhase::began, 0, 0, true);
    swipes.tabSwipe(SwipePhase::changed, 200, 0, true);
    EXPECT_EQ(model->tabRubber(), 0.0) << "reduced motion shows no pull";
    // The count is taken after the long pull, so only a signal caused by the next 10 points could
    // raise it.
    const int published = int(rubbers.count());
    swipes.tabSwipe(SwipePhase::changed, 10, 0, true);
    EXPECT_EQ(rubbers.count(), published) << "an unchanged pull is not published again";
}

TEST_F(IslandSwipesTest, anUpwardSwipeOverThePageClosesOnlyAfterTheCooldownAndEightyPoints)
{
    const auto model = startedIsland();
    IslandSwipes& swipes = model.services().islandSwipes();
    model->hoverChanged(true);
    // Opens by hovering, which leaves the island open for next to no time when the scroll arrives.
    scheduler->advance(0.3);
    ASSERT_TRUE(model->expanded());
    model->togglePin();
    swipes.closeByScroll(-100);
    scheduler->advance(0);
    EXPECT_TRUE(model->expanded()) << "a scroll still running as the island opened does not close it";

    // Lets the cooldown since opening run out. The 100 points scrolled before it are not part of
    // the sum that follows.
    scheduler->advance(0.8);
    swipes.swipe(true, 0, 0);
    // The bank goes 70, then 70 - 2 × 5 = 60, then 60 + 19 = 79. The last single point makes it 80
    // and closes the island.
    swipes.closeByScroll(-70);
    swipes.closeByScroll(5);
    swipes.closeByScroll(-19);
    scheduler->advance(0);
    EXPECT_TRUE(model->expanded()) << "downward travel takes back twice its length: 79 banked";
    swipes.closeByScroll(-1);
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded());
    EXPECT_FALSE(model->pinned());
}

TEST_F(IslandSwipesTest, releasingTheGesturesDropsAHalfDoneSwipe)
{
    const auto model = startedIsland();
    IslandSwipes& swipes = model.services().islandSwipes();
    // Without the release, 30 + 15 = 45 points would pass the 40 that open the island.
    swipes.swipe(true, 0, 30);
    swipes.release();
    swipes.swipe(false, 0, 15);
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded()) << "the 30 points before the release do not count";

    open(*model);
    swipes.tabSwipe(SwipePhase::began, 0, 0, false);
    // On the first tab a pull to the right has nothing to switch to, so it leaves a rubber offset
    // for the release to clear.
    swipes.tabSwipe(SwipePhase::changed, 30, 0, false);
    ASSERT_NE(model->tabRubber(), 0.0);
    swipes.release();
    EXPECT_EQ(model->tabRubber(), 0.0);
}
