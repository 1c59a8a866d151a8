#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/Skerrow/Island/TestIsland.h"

#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace skerrow;

namespace {

// The scheduler's starting time, from which the tests work out absolute end dates.
constexpr double start = test::clockStart;

class IslandModelLinksTest : public test::IslandGraphTest {
protected:
    void SetUp() override
    {
        // Stored before the graph is made, so the tab layout starts out without the tray.
        preferences.set("hiddenTabs", "tray");
        model.graph = std::make_unique<ServiceGraph>(test::graphContext(preferences, notifications, scheduler));
        model.services().startServices();
        // The callbacks are set on the island of the graph just made, so these lines have to come
        // after it.
        model->onKeyboardFocus = [this](bool focus) { keyboard.push_back(focus); };
        model->onManualHide = [this](std::optional<ManualHide> hide) { hides.push_back(hide); };
    }

    void follow(const std::string& url)
    {
        const auto command = URLCommand::parse(url);
        // A failed assertion leaves only follow(), so a link that does not parse is never handled
        // but the test goes on.
        ASSERT_TRUE(command) << url;
        model->handle(*command);
    }

    test::TestIsland model;
    // Requests in the order they came: true asks for the keyboard, false gives it back.
    std::vector<bool> keyboard;
    // An empty entry means the island is to show again.
    std::vector<std::optional<ManualHide>> hides;
};

}  // namespace

TEST_F(IslandModelLinksTest, openTakesTheKeyboardOnlyWithoutATabAndNeverWhileConcealed)
{
    follow("brimlet://open?tab=timer");
    EXPECT_TRUE(model->intent().expanded());
    EXPECT_EQ(model->tab(), IslandTab::timer);
    // Looks for any request to take the keyboard, since a request to give it back would not matter
    // here.
    EXPECT_TRUE(std::find(keyboard.begin(), keyboard.end(), true) == keyboard.end());

    // Pinned so that the close link has to override the pin and clear it.
    model->setPinned(true);
    follow("brimlet://close");
    EXPECT_FALSE(model->intent().expanded());
    EXPECT_FALSE(model->pinned());
    EXPECT_EQ(keyboard.back(), false);

    // A hidden tab gives the first visible one.
    follow("brimlet://open?tab=tray");
    EXPECT_EQ(model->tab(), model->tabLayout().visible().front());
    follow("brimlet://close");

    // Emptied so the comparison below proves one single request, with nothing before or after it.
    keyboard.clear();
    follow("brimlet://open");
    EXPECT_EQ(keyboard, std::vector<bool>{true});
    follow("brimlet://close");
    // Concealed, the island still opens but makes no keyboard request of either kind.
    model->setConcealed(true);
    keyboard.clear();
    follow("brimlet://open");
    EXPECT_TRUE(model->intent().expanded());
    EXPECT_TRUE(keyboard.empty());
}

TEST_F(IslandModelLinksTest, hideShowAwakeTimerAndFocusReachTheirOwners)
{
    follow("brimlet://hide?minutes=1440");
    follow("brimlet://hide");
    follow("brimlet://show");
    // The three links give three entries in order: a hide for 1440 minutes, a hide without an end,
    // and the empty entry that shows the island.
    EXPECT_EQ(hides, (std::vector<std::optional<ManualHide>>{ManualHide::minutes(1440), ManualHide::untilShown(),
                                                             std::nullopt}));

    // Moves the clock off its start, so an end counted from the wrong moment would show. 30
    // minutes are 1800 s, which gives start + 10 + 1800.
    scheduler->advance(10);
    follow("brimlet://awake?minutes=30");
    EXPECT_EQ(model.services().stayAwake().mode().kind, StayAwakeMode::Kind::until);
    EXPECT_EQ(model.services().stayAwake().mode().end, Date{start + 10 + 1800});
    EXPECT_EQ(model.services().stayAwake().mode().hours, 0);
    // The capitals are deliberate: the word is recognised in any case here, unlike the touch mode
    // setting, where "ON" does not count as "on".
    follow("brimlet://awake?minutes=OFF");
    EXPECT_EQ(model.services().stayAwake().mode(), StayAwakeMode::off());

    // Stopping the countdown is not gated by the timer module.
    preferences.set("module.timer", false);
    model.services().applyPreferences();
    CountdownTimer running;
    running.state.phase = CountdownTimer::Phase::running;
    running.state.end = Date{start + 600};
    // A cycle is set as well, so the stop link has to clear it along with the running state.
    running.cycle = CountdownTimer::Cycle{};
    model.services().timer().setTimer(running);
    follow("brimlet://timer/stop");
    EXPECT_EQ(model.services().timer().timer().state, CountdownTimer::State::idle());
    EXPECT_FALSE(model.services().timer().timer().cycle);

    follow("brimlet://focus?state=on&name=Trabalho");
    const auto& items = model->activities().items();
    const auto focus = std::find_if(items.begin(), items.end(),
                                    [](const ActivityItem& item) { return item.id == "focus"; });
    ASSERT_NE(focus, items.end());
    follow("brimlet://focus?state=off");
    // Turning Focus off puts up a notice with the same id, so one item must remain, neither none
    // nor two.
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const ActivityItem& item) { return item.id == "focus"; }), 1)
        << "a second Focus notice replaces the first";
}

TEST_F(IslandModelLinksTest, toggleOpensAClosedIslandAndClosesAnOpenOne)
{
    follow("brimlet://toggle");
    EXPECT_TRUE(model->intent().expanded());
    // Opening by toggle asks for the keyboard, as an open link without a tab does.
    EXPECT_EQ(keyboard, std::vector<bool>{true});
    // Pinned so that the second toggle has to clear the pin as well as close.
    model->setPinned(true);
    follow("brimlet://toggle");
    EXPECT_FALSE(model->intent().expanded());
    EXPECT_FALSE(model->pinned());
    EXPECT_EQ(keyboard.back(), false);
}
