#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/TouchMode.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/Skerrow/Island/TestIsland.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <optional>
#include <string>

using namespace skerrow;
using nlohmann::json;

namespace {

class IslandModelGesturesTest : public test::IslandGraphTest {
protected:
    /// Opens the island as the pointer would, and lets the close swipe's cooldown after opening pass.
    void open(IslandModel& model)
    {
        model.hoverChanged(true);
        scheduler->advance(1);
        ASSERT_TRUE(model.expanded());
    }
};

}  // namespace

TEST_F(IslandModelGesturesTest, aSwipeOverTheNotchOpensClosesAndSwitchesTabsKeepingTheDirection)
{
    const auto model = startedIsland();
    model->swipe(true, 0, 25);
    model->swipe(false, 0, 14);
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded()) << "39 points down are not yet a swipe";
    model->swipe(false, 0, 1);
    scheduler->advance(1);
    EXPECT_TRUE(model->expanded()) << "fingers down by 40 points open the closed island";

    model->togglePin();
    ASSERT_TRUE(model->pinned());
    const int direction = model->tabDirection();
    model->swipe(true, -41, 3);
    EXPECT_EQ(model->tab(), IslandTab::tray) << "fingers left: the next tab";
    EXPECT_EQ(model->tabDirection(), direction) << "this path leaves the page transition's direction alone";
    model->swipe(false, 100, 0);
    EXPECT_EQ(model->tab(), IslandTab::tray) << "one switch per swipe";

    model->swipe(true, 0, -40);
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded()) << "fingers up close the open island";
    EXPECT_FALSE(model->pinned());
}

TEST_F(IslandModelGesturesTest, aSwipeOverThePageSwitchesTabsWithTheirDirectionAndPullsAtTheEnds)
{
    const auto model = startedIsland();
    open(*model);
    QSignalSpy rubbers(&*model, &IslandModel::tabRubberChanged);

    EXPECT_FALSE(model->tabSwipe(SwipePhase::began, 0, 0, false));
    EXPECT_FALSE(model->tabSwipe(SwipePhase::changed, 5, 0, false)) << "no axis below 8 points";
    EXPECT_TRUE(model->tabSwipe(SwipePhase::changed, 4, 1, false)) << "sideways: the switcher owns the swipe";
    EXPECT_EQ(model->tab(), IslandTab::home) << "previous of the first tab: nothing to switch to";
    EXPECT_LT(model->tabRubber(), TabSwipe::maxRubber);
    EXPECT_GT(model->tabRubber(), 0.0) << "the page follows the pull at the start of the row";
    EXPECT_FALSE(model->tabSwipe(SwipePhase::ended, 0, 0, false)) << "a pull that switched nothing owns no momentum";
    EXPECT_EQ(model->tabRubber(), 0.0) << "letting go brings the page back";

    model->tabSwipe(SwipePhase::began, 0, 0, false);
    EXPECT_TRUE(model->tabSwipe(SwipePhase::changed, -45, 0, false));
    EXPECT_EQ(model->tab(), IslandTab::tray);
    EXPECT_EQ(model->tabDirection(), 1);
    model->tabSwipe(SwipePhase::ended, 0, 0, false);
    EXPECT_TRUE(model->tabSwipe(SwipePhase::momentum, 0, 0, false)) << "the momentum of a switch is owned";

    model->tabSwipe(SwipePhase::began, 0, 0, false);
    model->tabSwipe(SwipePhase::changed, 45, 0, false);
    EXPECT_EQ(model->tab(), IslandTab::home);
    EXPECT_EQ(model->tabDirection(), -1);

    model->tabSwipe(SwipePhase::began, 0, 0, true);
    model->tabSwipe(SwipePhase::changed, 200, 0, true);
    EXPECT_EQ(model->tabRubber(), 0.0) << "reduced motion shows no pull";
    const int published = int(rubbers.count());
    model->tabSwipe(SwipePhase::changed, 10, 0, true);
    EXPECT_EQ(rubbers.count(), published) << "an unchanged pull is not published again";
}

TEST_F(IslandModelGesturesTest, anUpwardSwipeOverThePageClosesOnlyAfterTheCooldownAndEightyPoints)
{
    const auto model = startedIsland();
    model->hoverChanged(true);
    scheduler->advance(0.3);
    ASSERT_TRUE(model->expanded());
    model->togglePin();
    model->closeByScroll(-100);
    scheduler->advance(0);
    EXPECT_TRUE(model->expanded()) << "a scroll still running as the island opened does not close it";

    scheduler->advance(0.8);
    model->swipe(true, 0, 0);
    model->closeByScroll(-70);
    model->closeByScroll(5);
    model->closeByScroll(-19);
    scheduler->advance(0);
    EXPECT_TRUE(model->expanded()) << "downward travel takes back twice its length: 79 banked";
    model->closeByScroll(-1);
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded());
    EXPECT_FALSE(model->pinned());
}

TEST_F(IslandModelGesturesTest, releasingTheGesturesDropsAHalfDoneSwipe)
{
    const auto model = startedIsland();
    model->swipe(true, 0, 30);
    model->releaseGestures();
    model->swipe(false, 0, 15);
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded()) << "the 30 points before the release do not count";

    open(*model);
    model->tabSwipe(SwipePhase::began, 0, 0, false);
    model->tabSwipe(SwipePhase::changed, 30, 0, false);
    ASSERT_NE(model->tabRubber(), 0.0);
    model->releaseGestures();
    EXPECT_EQ(model->tabRubber(), 0.0);
}

TEST_F(IslandModelGesturesTest, touchModeFollowsTheOverrideOrTheScreenAndStopsHoverOpenAndExitClose)
{
    struct Row {
        std::optional<json> stored;
        bool touchCapable;
        bool openOnHover;
        bool touch;
    };
    const Row rows[] = {
        {std::nullopt, false, true, false}, {std::nullopt, true, true, true}, {"automatic", true, true, true},
        {"on", false, true, true},          {"off", true, true, false},       {"ON", false, true, false},
        {json(1), true, true, true},        {"off", false, false, false},
    };
    for (const Row& row : rows) {
        const std::string what = (row.stored ? row.stored->dump() : "absent") +
                                 (row.touchCapable ? " on a touch screen" : "");
        preferences.remove(TouchMode::key);
        if (row.stored) preferences.set(TouchMode::key, *row.stored);
        preferences.set(IslandBehavior::openOnHoverKey, row.openOnHover);
        const auto model = startedIsland();
        model->setTouchCapable(row.touchCapable);
        EXPECT_EQ(model->touchMode(), row.touch) << what;
        EXPECT_EQ(model->intent().opensOnHover, row.openOnHover && !row.touch) << what;
        EXPECT_EQ(model->intent().closesOnExit, !row.touch) << what;
    }

    preferences.remove(TouchMode::key);
    const auto model = startedIsland();
    QSignalSpy changes(&*model, &IslandModel::touchModeChanged);
    model->setTouchCapable(true);
    preferences.set(TouchMode::key, "off");
    model->applyPreferences();
    EXPECT_FALSE(model->touchMode()) << "the override is read again on a preference change";
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(IslandModelGesturesTest, aPressHeldInTheOpenIslandKeepsItOpenUntilItsRelease)
{
    const auto model = startedIsland();
    open(*model);
    bool held = true;
    model->pressBegan([&held] { return held; });
    model->hoverChanged(false);
    scheduler->advance(1);
    EXPECT_TRUE(model->expanded()) << "the pointer left with the button held";

    held = false;
    model->pressEnded();
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded()) << "released outside: the leave counts now";
    model->pressEnded();
}

TEST_F(IslandModelGesturesTest, aClickElsewhereClosesEvenAPinnedIslandUnlessAPanelIsPresented)
{
    const auto model = startedIsland();
    open(*model);
    model->togglePin();
    model->setPresentingPanel(true);
    model->clickedOutside();
    scheduler->advance(1);
    EXPECT_TRUE(model->expanded());
    EXPECT_TRUE(model->pinned());

    model->setPresentingPanel(false);
    model->clickedOutside();
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded());
    EXPECT_FALSE(model->pinned());
}
