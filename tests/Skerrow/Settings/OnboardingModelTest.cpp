/*
 * Drives the walkthrough's model without its window, from the choice between a new and a returning
 * user to the last page. The preferences carry the progress from one model to the next, so
 * building a second model in a test stands for a later launch. What is stored or running has to be
 * arranged before `makeModel`, because the model reads it while it is built. Calls such as
 * `advance`, `press` and `request` then change the current page, the handled steps and the
 * permission states, which the tests read from the model and from `defaults`. Player checks and
 * delayed work wait until a test answers them or moves the scheduler on.
 */
#include "Skerrow/Settings/OnboardingModel.h"
#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Platform/PlayerAutomation.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/support/ManualScheduler.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace skerrow;
using Step = OnboardingStep;
namespace fs = std::filesystem;

namespace {

/// Players the test starts and checks it answers by hand.
class FakePlayers : public PlayerAutomation {
public:
    // A check in waiting. The test calls `done` when it likes and in the order it likes, which is
    // how a late answer is staged.
    struct Check {
        bool ask;
        std::function<void(PermissionState)> done;
    };

    bool isRunning(MediaSource player) const override { return running.contains(player); }
    // Returns without answering, so a check stays under way until the test calls its `done`.
    void check(bool ask, std::function<void(PermissionState)> done) override
    {
        checks.push_back({ask, std::move(done)});
    }

    std::set<MediaSource> running;
    std::vector<Check> checks;
};

class OnboardingModelTest : public testing::Test {
protected:
    // The model works on the fixture's own services, so what one model stores or installs is there
    // for the next. The login item is played by `loginState`: switching on enables it, while
    // switching off leaves it as it was.
    std::unique_ptr<OnboardingModel> makeModel()
    {
        auto model = std::make_unique<OnboardingModel>(OnboardingModel::Context{
            .calendar = calendar,
            .claudeHooks = claudeHooks,
            .defaults = defaults,
            .folders = UserFolders::fromEnvironment(),
            .scheduler = scheduler,
            .players = players,
            .loginItem = {.state = [this] { return loginState; },
                          .refresh = [] {},
                          .set = [this](bool on) { loginState = on ? LoginItemState::enabled : loginState; }},
        });
        model->onClose = [this] { ++closed; };
        return model;
    }

    // `home` comes first because the hook service below takes its folder from the environment
    // while it is built, and that has to be the temporary one already.
    test::TempHome home;
    MemoryPreferences defaults;
    test::ManualScheduler scheduler;
    CalendarService calendar{{.defaults = defaults, .scheduler = scheduler, .clock = [] { return Date{800000000}; }}};
    ClaudeHookService claudeHooks{UserFolders::fromEnvironment().home, ClaudeHookService::applicationHelperPath(),
                                  [] { return Date{800000000}; }};
    FakePlayers players;
    LoginItemState loginState = LoginItemState::disabled;
    int closed = 0;
};

TEST_F(OnboardingModelTest, aFreshInstallIsANewUserAndTheLegacyKeysGo)
{
    for (const char* key : {"homeCardOrder", "homeCardHidden", "homeUsageRow", "homeCardSizes"}) {
        defaults.set(key, "x");
    }
    // The old Home order counts as a sign of prior use, as the next test shows, so leaving it in
    // would make this a returning user. The two keys that stay do not count, yet are still cleaned
    // away.
    defaults.remove("homeCardOrder");
    defaults.remove("homeCardHidden");
    auto model = makeModel();
    EXPECT_TRUE(model->shouldOpenOnLaunch());
    EXPECT_FALSE(model->progress().seen) << "the caller marks a new user seen";
    EXPECT_EQ(defaults.object("onboardingSeen"), std::nullopt);
    EXPECT_TRUE(defaults.keys().empty()) << "homeUsageRow and homeCardSizes are removed";
}

TEST_F(OnboardingModelTest, aSignOfPriorUseMakesAReturningUserWhoIsMarkedSeen)
{
    struct Case {
        std::string name;
        std::function<void()> arrange;
    };
    // It is the presence of a key that counts, not its value: an empty string and a false switch
    // mark a returning user too.
    const Case cases[] = {
        {"a hidden tab list, even empty", [&] { defaults.set("hiddenTabs", ""); }},
        {"the hover switch, even off", [&] { defaults.set("openOnHover", false); }},
        {"the old Home order", [&] { defaults.set("homeCardOrder", "[]"); }},
        {"the tray's file", [&] { test::writeFile(home.dataFolder() / "tray.json", "[]"); }},
    };
    for (const Case& c : cases) {
        // The model of the case before stored `onboardingSeen` as true, which would meet the check
        // below by itself. The tray's file lies outside the preferences and has to be removed
        // separately.
        for (const auto& key : defaults.keys()) defaults.remove(key);
        fs::remove(home.dataFolder() / "tray.json");
        c.arrange();
        auto model = makeModel();
        EXPECT_FALSE(model->shouldOpenOnLaunch()) << c.name;
        EXPECT_EQ(defaults.boolean("onboardingSeen"), true) << c.name;
        EXPECT_EQ(defaults.object("homeCardOrder"), std::nullopt) << c.name;
    }
}

TEST_F(OnboardingModelTest, installedHooksMeanAReturningUserAndAreSkippedAtStart)
{
    // The first model is there to install the hooks, written into the temporary home. The second
    // one then finds them at its start.
    auto installer = makeModel();
    installer->request(Step::claudeCode);
    ASSERT_TRUE(claudeHooks.hooksInstalled()) << claudeHooks.hooksError().toStdString();
    EXPECT_TRUE(fs::exists(home.path() / ".claude" / "settings.json"));

    // The four pages before Claude Code are handled, so that page would be next. Its hooks are
    // already granted, so the start moves on to the login item without writing the skipped page
    // into the stored list.
    defaults.set("onboardingHandled", "welcome,widgets,calendar,automation");
    auto model = makeModel();
    EXPECT_EQ(model->state(Step::claudeCode), PermissionState::granted);
    EXPECT_EQ(model->currentStep(), Step::loginItem) << "the granted Claude Code page is passed over";
    EXPECT_EQ(defaults.string("onboardingHandled"), "welcome,widgets,calendar,automation") << "kept in memory";
    EXPECT_FALSE(model->shouldOpenOnLaunch());
}

TEST_F(OnboardingModelTest, aNewUserWithEverythingGrantedStillStartsAtWelcome)
{
    loginState = LoginItemState::enabled;
    // With nothing handled yet the start is the welcome page, even though the login item is
    // granted. The music page's state is unknown because no player runs.
    auto model = makeModel();
    EXPECT_EQ(model->currentStep(), Step::welcome);
    EXPECT_EQ(model->state(Step::loginItem), PermissionState::granted);
    EXPECT_EQ(model->state(Step::calendar), PermissionState::notAsked);
    EXPECT_EQ(model->state(Step::automation), PermissionState::unknown);
}

TEST_F(OnboardingModelTest, advancingWalksEveryPageAndClosesAfterTheLast)
{
    defaults.set("onboardingHandled", "automation");
    auto model = makeModel();
    model->advance(Step::calendar);
    EXPECT_EQ(model->currentStep(), Step::automation) << "the next page even when it is handled";
    // Steps are stored in page order and not in the order they were handled: automation came first
    // here, yet calendar is written before it.
    EXPECT_EQ(defaults.string("onboardingHandled"), "calendar,automation");
    EXPECT_EQ(defaults.boolean("onboardingSeen"), true);

    // Index 5 is the last page. Advancing from it calls `onClose` and leaves the current page
    // where it is.
    model->goTo(5);
    model->advance(Step::loginItem);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(model->currentStep(), Step::loginItem);

    model->shown();
    // Only calendar, automation and the login item are handled so far, so showing the window again
    // does not start over. The loop below handles the rest.
    EXPECT_EQ(model->currentStep(), Step::loginItem) << "a page stays while steps remain";
    for (const Step step : OnboardingSteps::allCases) model->advance(step);
    model->shown();
    EXPECT_EQ(model->currentStep(), Step::welcome) << "a finished walkthrough opens at the start";
}

TEST_F(OnboardingModelTest, theFooterButtonsAndTheDots)
{
    auto model = makeModel();
    model->goTo(4);
    EXPECT_EQ(model->currentStep(), Step::claudeCode);
    EXPECT_TRUE(model->progress().handled.empty()) << "a dot handles nothing";
    model->press(static_cast<int>(OnboardingButton::skip));
    EXPECT_EQ(model->currentStep(), Step::loginItem);
    EXPECT_TRUE(model->progress().handled.contains(Step::claudeCode));

    // Allowing does two things on this page: it switches the login item on through the context's
    // `set`, then advances, which closes because no page follows.
    model->press(static_cast<int>(OnboardingButton::allow));
    EXPECT_EQ(loginState, LoginItemState::enabled);
    EXPECT_EQ(closed, 1) << "allowing the last page ends the walkthrough";

    model->press(static_cast<int>(OnboardingButton::skipAll));
    EXPECT_EQ(closed, 2);
    // Skipping all marks the six steps as handled, including those that were not visited, which is
    // why the next showing begins at welcome.
    EXPECT_EQ(defaults.string("onboardingHandled"), "welcome,widgets,calendar,automation,claudeCode,loginItem");
    model->shown();
    EXPECT_EQ(model->currentStep(), Step::welcome);
}

TEST_F(OnboardingModelTest, withNoPlayerRunningTheMusicPageAsksNothingAndGoesOn)
{
    auto model = makeModel();
    model->goTo(3);
    ASSERT_EQ(model->currentStep(), Step::automation);
    model->press(static_cast<int>(OnboardingButton::allow));
    EXPECT_EQ(model->currentStep(), Step::claudeCode);
    EXPECT_FALSE(model->noteText().has_value()) << "no note of the music page on the next one";
    // Only asking checks are ruled out, since a silent one would show the user nothing.
    EXPECT_TRUE(std::ranges::none_of(players.checks, [](const auto& check) { return check.ask; }));
    EXPECT_NE(defaults.string("onboardingHandled").value_or("").find("automation"), std::string::npos);
}

TEST_F(OnboardingModelTest, theNewestPlayerCheckWinsAndAnAskingCheckIsNeverDoubled)
{
    // Set before the model is built, because its start already sends a silent check to a running
    // player.
    players.running = {MediaSource::spotify};
    auto model = makeModel();
    ASSERT_EQ(players.checks.size(), 1u);
    EXPECT_FALSE(players.checks[0].ask);

    model->refreshStates();
    EXPECT_EQ(players.checks.size(), 1u) << "no silent check while one runs";
    ASSERT_TRUE(model->request(Step::automation));
    ASSERT_EQ(players.checks.size(), 2u) << "an asking check supersedes a silent one";
    EXPECT_TRUE(players.checks[1].ask);
    model->request(Step::automation);
    model->refreshStates();
    EXPECT_EQ(players.checks.size(), 2u) << "nothing starts while an asking check runs";

    // The answers come in the order of the checks, but the first belongs to a check that was
    // superseded. Its denial must not count; only the second answer sets the state.
    players.checks[0].done(PermissionState::denied);
    EXPECT_EQ(model->state(Step::automation), PermissionState::unknown) << "the outdated answer is dropped";
    players.checks[1].done(PermissionState::granted);
    EXPECT_EQ(model->state(Step::automation), PermissionState::granted);

    // The third check is silent work still waiting for its answer, and the granted state holds
    // meanwhile instead of falling back to unknown.
    scheduler.advance(0.5);
    EXPECT_EQ(players.checks.size(), 3u) << "the delayed refresh checks again";
    EXPECT_EQ(model->state(Step::automation), PermissionState::granted);
}

TEST_F(OnboardingModelTest, togglingAWidgetTwiceRestoresTheListButStaysCustomized)
{
    auto model = makeModel();
    const std::string before = model->widgets().stored();
    // One toggle goes by the widget and the other by its name, and both act on the same list.
    // Comparing the stored text also shows that the widget comes back at its old place, while
    // `homeCustomized` stays true although the list is the default again.
    model->toggle(HomeWidget::notes);
    EXPECT_NE(defaults.string("homeWidgets"), before);
    model->toggleWidget("notes");
    EXPECT_EQ(defaults.string("homeWidgets"), before);
    EXPECT_EQ(defaults.boolean("homeCustomized"), true);
}

}  // namespace
