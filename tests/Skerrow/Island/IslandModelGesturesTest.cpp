/*
 * Checks what opens the island, what keeps it open and when it takes the keyboard, for touch
 * screens, mouse presses and clicks elsewhere. A press is played as pressBegan, with a function
 * that tells whether the button is still down, and then pressEnded. Keyboard requests are
 * collected through onKeyboardFocus, and a keepOpen handle plays the part of a dialog.
 */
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

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace skerrow;
using nlohmann::json;

namespace {

class IslandModelGesturesTest : public test::IslandGraphTest {};

}  // namespace

TEST_F(IslandModelGesturesTest, touchModeFollowsTheOverrideOrTheScreenAndStopsHoverOpenAndExitClose)
{
    struct Row {
        std::optional<json> stored;
        bool touchCapable;
        bool openOnHover;
        bool touch;
    };
    // Only the exact strings "on" and "off" override the screen. "ON" without a touch screen gives
    // false and the number 1 on a touch screen gives true, just as an absent key would. The last
    // row shows that switching hover opening off leaves closing on exit alone.
    const Row rows[] = {
        {std::nullopt, false, true, false}, {std::nullopt, true, true, true}, {"automatic", true, true, true},
        {"on", false, true, true},          {"off", true, true, false},       {"ON", false, true, false},
        {json(1), true, true, true},        {"off", false, false, false},
    };
    for (const Row& row : rows) {
        const std::string what = (row.stored ? row.stored->dump() : "absent") +
                                 (row.touchCapable ? " on a touch screen" : "");
        // The preferences outlive each row, so without this a row with nothing stored would
        // inherit the value of the row before.
        preferences.remove(TouchMode::key);
        if (row.stored) preferences.set(TouchMode::key, *row.stored);
        preferences.set(IslandBehavior::openOnHoverKey, row.openOnHover);
        const auto model = startedIsland();
        // Set after the model has started, so the mode and both intent flags must follow a screen
        // that is reported late.
        model->setTouchCapable(row.touchCapable);
        EXPECT_EQ(model->touchMode(), row.touch) << what;
        EXPECT_EQ(model->intent().opensOnHover, row.openOnHover && !row.touch) << what;
        EXPECT_EQ(model->intent().closesOnExit, !row.touch) << what;
    }

    // The last row stored "off", which would hide the change of screen below.
    preferences.remove(TouchMode::key);
    const auto model = startedIsland();
    QSignalSpy changes(&*model, &IslandModel::touchModeChanged);
    model->setTouchCapable(true);
    preferences.set(TouchMode::key, "off");
    model->applyPreferences();
    EXPECT_FALSE(model->touchMode()) << "the override is read again on a preference change";
    // One change to true from the screen and one back to false from the override.
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(IslandModelGesturesTest, aPressHeldInTheOpenIslandKeepsItOpenUntilItsRelease)
{
    const auto model = startedIsland();
    open(*model);
    bool held = true;
    // The model can ask whether the button is still down, so the test changes held to play the
    // release.
    model->pressBegan([&held] { return held; });
    model->hoverChanged(false);
    scheduler->advance(1);
    EXPECT_TRUE(model->expanded()) << "the pointer left with the button held";

    held = false;
    // No second leave is sent: the one that came during the press is taken up at the release.
    model->pressEnded();
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded()) << "released outside: the leave counts now";
    // A release with no press under way, on an island already closed, must be accepted too.
    model->pressEnded();
}

TEST_F(IslandModelGesturesTest, theKeyboardComesWithAClickInTheOpenIslandNotWithAHover)
{
    const auto model = startedIsland();
    std::vector<bool> asked;
    model->onKeyboardFocus = [&asked](bool wanted) { asked.push_back(wanted); };
    model->hoverChanged(true);
    scheduler->advance(1);
    ASSERT_TRUE(model->expanded());
    // Counts only requests for the keyboard, as requests to give it back may come at any time.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), true), 0) << "a hover took the keyboard";

    // The button already reads as up, which makes this a plain click.
    model->pressBegan([] { return false; });
    model->pressEnded();
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked.back()) << "a click in the open island";

    // Closing gives it back.
    model->hoverChanged(false);
    scheduler->advance(1);
    ASSERT_FALSE(model->expanded());
    EXPECT_FALSE(asked.back());
    const std::size_t before = asked.size();
    model->pressBegan([] { return false; });
    // Comparing sizes rules out both kinds of request, to take the keyboard and to give it back.
    EXPECT_EQ(asked.size(), before) << "a press on the closed island only opens it";
}

TEST_F(IslandModelGesturesTest, aClickElsewhereClosesEvenAPinnedIslandUnlessADialogOfItIsUp)
{
    const auto model = startedIsland();
    open(*model);
    model->togglePin();
    auto dialog = model->keepOpen();
    model->clickedOutside();
    scheduler->advance(1);
    EXPECT_TRUE(model->expanded());
    // The refused click must leave the pin as well, or the island would close at the next leave
    // once the dialog is gone.
    EXPECT_TRUE(model->pinned());

    // Only the hold goes away here; the pin still stands, so the close that follows is due to the
    // second click.
    dialog.reset();
    model->clickedOutside();
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded());
    EXPECT_FALSE(model->pinned());
}
