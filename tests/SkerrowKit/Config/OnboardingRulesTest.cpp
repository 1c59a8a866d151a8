/*
 * Checks the rules behind a first-run tour and the checklist that goes with it, without drawing
 * either. Stored text is parsed into small value types, methods such as resolve, dismiss or
 * skipGranted change them, and the tests read back the visible state and the text to store. Page
 * contents are computed from a step and a permission state alone. PriorUse looks at preferences
 * and a tray-file flag for signs of earlier use, while FirstOpenState takes its new-user flag as a
 * plain argument.
 */
#include "SkerrowKit/Config/FirstOpenItem.h"
#include "SkerrowKit/Config/FirstOpenState.h"
#include "SkerrowKit/Config/OnboardingPage.h"
#include "SkerrowKit/Config/OnboardingProgress.h"
#include "SkerrowKit/Config/PriorUse.h"
#include "SkerrowKit/Support/Preferences.h"

#include <gtest/gtest.h>

#include <map>

using namespace skerrow;
using Step = OnboardingStep;
using Status = FirstOpenState::Status;

TEST(FirstOpenState, aStoredStatusWinsAndOnlyANewUserStartsPending)
{
    struct Case {
        std::optional<std::string_view> stored;
        bool newUser;
        Status expected;
    };
    // A recognised status wins over the new-user flag, so "pending" stays pending for an old user.
    // Anything else, including an empty text or "Completed" with a capital, counts as nothing
    // stored, and the flag decides: pending for a new user, dismissed for the rest.
    const Case cases[] = {
        {"completed", true, Status::completed},
        {"dismissed", true, Status::dismissed},
        {"pending", false, Status::pending},
        {std::nullopt, true, Status::pending},
        {std::nullopt, false, Status::dismissed},
        {"Completed", true, Status::pending},
        {"", true, Status::pending},
        {"", false, Status::dismissed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstOpenState::fromStored(c.stored, c.newUser).status, c.expected)
            << c.stored.value_or("(none)") << " new=" << c.newUser;
    }
}

TEST(FirstOpenState, theButtonsAndTheSettingsMoveItAndItStoresTheCaseName)
{
    // The same object goes through each transition, so the order matters: reopen has to bring back
    // a checklist that was already completed, and dismiss then has to replace the pending status.
    FirstOpenState state{Status::pending};
    EXPECT_TRUE(state.isVisible());
    state.complete();
    EXPECT_EQ(state.stored(), "completed");
    EXPECT_FALSE(state.isVisible());
    state.reopen();
    EXPECT_TRUE(state.isVisible());
    state.dismiss();
    EXPECT_EQ(state.stored(), "dismissed");
}

TEST(FirstOpenItem, theChecklistRowsInOrderWithTheirControls)
{
    using A = FirstOpenAction;
    struct Row {
        FirstOpenItem item;
        std::string_view title;
        A action;
        std::optional<IslandTab> tab;
        std::optional<AppModule> gate;
    };
    // The optional fields differ by row: a tab goes with the actions goToTab and tabVisibility,
    // and notes and timer have no gating module, the timer even though its action is module.
    const Row rows[] = {
        {FirstOpenItem::music, "Música", A::permission, std::nullopt, AppModule::media},
        {FirstOpenItem::agenda, "Agenda", A::permission, std::nullopt, AppModule::calendar},
        {FirstOpenItem::agents, "Agentes", A::goToTab, IslandTab::sessions, AppModule::agents},
        {FirstOpenItem::tray, "Bandeja", A::tabVisibility, IslandTab::tray, AppModule::tray},
        {FirstOpenItem::usage, "Uso", A::tabVisibility, IslandTab::usage, AppModule::usage},
        {FirstOpenItem::notes, "Nota rápida", A::widget, std::nullopt, std::nullopt},
        {FirstOpenItem::timer, "Timer e cronômetro", A::module, std::nullopt, std::nullopt},
        {FirstOpenItem::ask, "Pergunte à ilha", A::preference, std::nullopt, AppModule::ask},
    };
    // The sizes must agree before the loop, since the same index is used for both lists. A new
    // item therefore fails here until it gets a row of its own.
    ASSERT_EQ(std::size(rows), FirstOpenItems::allCases.size());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(FirstOpenItems::allCases[i], r.item);
        EXPECT_EQ(FirstOpenItems::title(r.item), r.title);
        EXPECT_EQ(FirstOpenItems::action(r.item), r.action);
        EXPECT_EQ(FirstOpenItems::tab(r.item), r.tab);
        EXPECT_EQ(FirstOpenItems::gatingModule(r.item), r.gate);
        EXPECT_EQ(FirstOpenItems::fromRawValue(FirstOpenItems::rawValue(r.item)), r.item);
    }
    // Raw names are matched by exact case, so "Music" is no item although music is.
    EXPECT_EQ(FirstOpenItems::fromRawValue("Music"), std::nullopt);
    EXPECT_EQ(FirstOpenItems::summary(FirstOpenItem::agents), "Sessões do Claude Code");
}

TEST(FirstOpenItem, theAskRowOnlyWhenTheModelIsAvailable)
{
    // Without the model the list loses its last row and nothing else: 8 items become 7, and timer
    // moves to the end. The size is asserted first because back() on an empty list is undefined.
    const auto without = FirstOpenItems::ordered(false);
    ASSERT_EQ(without.size(), 7u);
    EXPECT_EQ(without.back(), FirstOpenItem::timer);
    const auto with = FirstOpenItems::ordered(true);
    ASSERT_EQ(with.size(), 8u);
    EXPECT_EQ(with.back(), FirstOpenItem::ask);
}

TEST(OnboardingStep, namesTextsAndWhichPagesAsk)
{
    // Each step must survive the trip to its raw name and back, as progress is stored by these
    // names, and must have both texts.
    for (const Step step : OnboardingSteps::allCases) {
        EXPECT_EQ(OnboardingSteps::fromRawValue(OnboardingSteps::rawValue(step)), step);
        EXPECT_FALSE(OnboardingSteps::does(step).empty());
        EXPECT_FALSE(OnboardingSteps::reads(step).empty());
    }
    EXPECT_EQ(OnboardingSteps::fromRawValue("claudecode"), std::nullopt);
    EXPECT_EQ(OnboardingSteps::title(Step::welcome), "O Brimlet mora no topo da tela");
    EXPECT_EQ(OnboardingSteps::symbol(Step::widgets), "square.grid.2x2");
    EXPECT_FALSE(OnboardingSteps::asksPermission(Step::welcome));
    EXPECT_FALSE(OnboardingSteps::asksPermission(Step::widgets));
    EXPECT_TRUE(OnboardingSteps::asksPermission(Step::claudeCode));
    EXPECT_EQ(PermissionStates::label(PermissionState::unknown), "Ainda não usada");
}

TEST(OnboardingProgress, readsTheHandledListStrictlyAndWritesItInStepOrder)
{
    struct Case {
        std::optional<std::string_view> stored;
        std::set<Step> handled;
        std::string written;
    };
    // The list is split at commas without trimming, so in "welcome, widgets" the second piece
    // starts with a space and matches no step. Empty pieces, unknown names and repeats are
    // dropped. Writing follows the step order, so "loginItem,welcome" comes back as
    // "welcome,loginItem".
    const Case cases[] = {
        {std::nullopt, {}, ""},
        {"", {}, ""},
        {"widgets,,calendar", {Step::widgets, Step::calendar}, "widgets,calendar"},
        {"welcome, widgets", {Step::welcome}, "welcome"},
        {"loginItem,welcome", {Step::welcome, Step::loginItem}, "welcome,loginItem"},
        {"calendar,calendar,Calendar", {Step::calendar}, "calendar"},
        {",", {}, ""},
    };
    for (const Case& c : cases) {
        const auto progress = OnboardingProgress::fromStored(std::nullopt, c.stored);
        EXPECT_EQ(progress.handled, c.handled) << c.stored.value_or("(none)");
        EXPECT_EQ(progress.storedHandled(), c.written) << c.stored.value_or("(none)");
    }
}

TEST(OnboardingProgress, aFreshProgressShowsOnLaunchAtWelcome)
{
    auto progress = OnboardingProgress::fromStored(std::nullopt, std::nullopt);
    EXPECT_FALSE(progress.seen);
    EXPECT_TRUE(progress.showsOnLaunch());
    EXPECT_EQ(progress.current(), Step::welcome);
    // The current step is the first one not handled. Having later steps handled does not move the
    // start past welcome.
    EXPECT_EQ(OnboardingProgress::fromStored(std::nullopt, "widgets,calendar").current(), Step::welcome);

    progress.resolve(Step::welcome);
    EXPECT_TRUE(progress.seen);
    EXPECT_EQ(progress.current(), Step::widgets);
    // Resolving a step that is already handled must change nothing, so a repeated click cannot
    // skip the next page.
    const auto before = progress;
    progress.resolve(Step::welcome);
    EXPECT_EQ(progress, before);

    // Skipping marks the remaining steps as handled too, so there is no current step left and the
    // stored text lists all six.
    progress.skipAll();
    EXPECT_EQ(progress.current(), std::nullopt);
    EXPECT_EQ(progress.storedHandled(), "welcome,widgets,calendar,automation,claudeCode,loginItem");
}

TEST(OnboardingProgress, skipsOnlyTheGrantedRunAtTheCurrentStep)
{
    // loginItem is granted but sits behind claudeCode, which is not. That gap is what shows
    // whether skipping stops at the first step still to be asked.
    const std::map<Step, PermissionState> states = {
        {Step::welcome, PermissionState::granted},     {Step::widgets, PermissionState::granted},
        {Step::calendar, PermissionState::granted},    {Step::automation, PermissionState::granted},
        {Step::claudeCode, PermissionState::notAsked}, {Step::loginItem, PermissionState::granted},
    };
    const auto lookup = [&](Step step) { return states.at(step); };

    // The lookup says granted for welcome and widgets as well, but they ask for nothing and must
    // still be shown, so the run ends before it starts.
    auto fresh = OnboardingProgress::fromStored(std::nullopt, std::nullopt);
    fresh.skipGranted(lookup);
    EXPECT_TRUE(fresh.handled.empty()) << "welcome and widgets are never passed over";

    // The run starts at calendar, passes calendar and automation, and stops at claudeCode.
    // loginItem stays unhandled despite its grant, and skipping does not set seen, unlike resolve.
    auto returning = OnboardingProgress::fromStored(false, "welcome,widgets");
    returning.skipGranted(lookup);
    EXPECT_EQ(returning.current(), Step::claudeCode);
    EXPECT_FALSE(returning.handled.contains(Step::loginItem));
    EXPECT_FALSE(returning.seen);

    // claudeCode was handled earlier, so the run goes over it and takes calendar, automation and
    // loginItem, which leaves no step.
    auto allGranted = OnboardingProgress::fromStored(true, "welcome,widgets,claudeCode");
    allGranted.skipGranted([](Step) { return PermissionState::granted; });
    EXPECT_EQ(allGranted.current(), std::nullopt);
}

TEST(OnboardingPage, theFooterFollowsThePageAndItsState)
{
    using B = OnboardingButton;
    using P = PermissionState;
    struct Case {
        Step step;
        P state;
        std::vector<B> buttons;
    };
    // The state matters just for the pages that ask: granted gives follow, denied gives
    // openSettings, and notAsked or unknown gives allow, each after skip. Welcome shows the same
    // two buttons whether its state is unknown or denied.
    const Case cases[] = {
        {Step::welcome, P::unknown, {B::skipAll, B::start}},
        {Step::welcome, P::denied, {B::skipAll, B::start}},
        {Step::widgets, P::granted, {B::proceed}},
        {Step::calendar, P::granted, {B::skip, B::follow}},
        {Step::automation, P::denied, {B::skip, B::openSettings}},
        {Step::claudeCode, P::notAsked, {B::skip, B::allow}},
        {Step::loginItem, P::unknown, {B::skip, B::allow}},
    };
    for (const Case& c : cases) {
        const auto page = OnboardingPage::of(c.step, c.state);
        std::vector<B> kinds;
        for (const auto& button : page.buttons) kinds.push_back(button.kind);
        EXPECT_EQ(kinds, c.buttons) << OnboardingSteps::rawValue(c.step);
        // This stops the test before back() is called on an empty list, which would be undefined.
        ASSERT_FALSE(page.buttons.empty());
        EXPECT_TRUE(page.buttons.back().primary) << "the primary button sits at the trailing edge";
    }
    const auto titles = OnboardingPage::of(Step::loginItem, P::denied).buttons;
    EXPECT_EQ(titles[0].title, "Pular");
    EXPECT_EQ(titles[1].title, "Abrir Ajustes");
}

TEST(OnboardingPage, onlyThePagesThatAskCarryABadgeAndPrefixes)
{
    const auto welcome = OnboardingPage::of(Step::welcome, PermissionState::granted);
    EXPECT_EQ(welcome.badge, std::nullopt);
    EXPECT_EQ(welcome.does, OnboardingSteps::does(Step::welcome));
    EXPECT_EQ(welcome.reads, OnboardingSteps::reads(Step::welcome));

    // The step itself has a text for what it reads, as tested above, but the widgets page leaves
    // it out.
    const auto widgets = OnboardingPage::of(Step::widgets, PermissionState::granted);
    EXPECT_EQ(widgets.badge, std::nullopt);
    EXPECT_TRUE(widgets.reads.empty());

    // On a page that asks, both texts get a prefix, and a denied state adds the badge, the warning
    // tone and the hint about system settings. With a granted state, as below, the hint is absent.
    const auto calendar = OnboardingPage::of(Step::calendar, PermissionState::denied);
    EXPECT_EQ(calendar.badge, "Negada");
    EXPECT_EQ(calendar.tone, OnboardingPage::Tone::warning);
    EXPECT_EQ(calendar.does, "O que faz: Mostra a agenda do dia e avisa da reunião chegando.");
    EXPECT_EQ(calendar.reads, "O que lê: Só os eventos, neste computador. Nada sai daqui.");
    EXPECT_EQ(calendar.denied, "Negada antes: libere nas configurações do sistema.");

    const auto agents = OnboardingPage::of(Step::claudeCode, PermissionState::granted);
    EXPECT_EQ(agents.badge, "Dada");
    EXPECT_EQ(agents.tone, OnboardingPage::Tone::success);
    EXPECT_EQ(agents.denied, std::nullopt);
    EXPECT_EQ(OnboardingPage::of(Step::loginItem, PermissionState::unknown).tone, OnboardingPage::Tone::neutral);
}

TEST(PriorUse, anyValueOfAnyKindUnderASignOrTheTrayFile)
{
    EXPECT_FALSE(PriorUse::found(MemoryPreferences(), false));
    EXPECT_TRUE(PriorUse::found(MemoryPreferences(), true));
    // The presence of a key counts, not its value, so false, an empty text and 0 are all signs of
    // use. Each pair gets fresh preferences, so no earlier key can make a later one pass.
    for (const std::string_view key : PriorUse::keys) {
        for (const nlohmann::json& value : {nlohmann::json(false), nlohmann::json(""), nlohmann::json(0)}) {
            MemoryPreferences defaults;
            defaults.set(key, value);
            EXPECT_TRUE(PriorUse::found(defaults, false)) << key << " = " << value.dump();
        }
    }
    // Keys outside the list are no sign of use, even with a value of true.
    MemoryPreferences unrelated(nlohmann::json{{"homeUsageRow", true}, {"onboardingSeen", false}});
    EXPECT_FALSE(PriorUse::found(unrelated, false));
}
