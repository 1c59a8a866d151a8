/*
 * Drives HotkeyService against a fake that records grabs and releases as strings, so a test can
 * compare exactly what the service asks of the desktop. A test hands apply() a table of
 * combinations and the set of active actions, then reads the recorded calls, registered() and
 * heldElsewhere(). Presses go the other way: the fake raises one by its string and the service
 * turns it into an action for onPress. The fake is shared with the service, so it can still be
 * examined once the service is gone.
 */
#include "Skerrow/Keys/HotkeyService.h"

#include "tests/support/CategoryLog.h"
#include "tests/support/FakeKeyGrabs.h"
#include "tests/support/QtTestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;
using Calls = std::vector<std::string>;

namespace {

// The fake spells a combination as its modifiers and then the key number, so this one shows up as
// "option+49" in calls, presses and held sets.
const KeyCombo optionSpace{49, {KeyCombo::Modifier::option}};
const KeyCombo optionY{16, {KeyCombo::Modifier::option}};
const KeyCombo optionN{45, {KeyCombo::Modifier::option}};

class HotkeyServiceTest : public testing::Test {
protected:
    // Must stay above `service`, which is built from it: members are initialised in declaration
    // order.
    std::shared_ptr<test::FakeKeyGrabs> shared = std::make_shared<test::FakeKeyGrabs>();
    test::FakeKeyGrabs& grabs = *shared;
    HotkeyService service{shared};
    const std::map<HotkeyAction, KeyCombo> defaults{
        {HotkeyAction::toggleIsland, optionSpace}, {HotkeyAction::approve, optionY}, {HotkeyAction::deny, optionN}};
};

}  // namespace

TEST_F(HotkeyServiceTest, onlyTheChangesReachTheDesktop)
{
    struct Step {
        std::map<HotkeyAction, KeyCombo> table;
        std::set<HotkeyAction> active;
        Calls calls;
    };
    const std::set<HotkeyAction> all{HotkeyAction::toggleIsland, HotkeyAction::approve, HotkeyAction::deny};
    auto moved = defaults;
    moved[HotkeyAction::toggleIsland] = KeyCombo{49, {KeyCombo::Modifier::control, KeyCombo::Modifier::option}};
    // The steps share one service, so their order matters: going from the toggle alone to three
    // active actions grabs just 16 and 45, because 49 is already held.
    const std::vector<Step> steps{
        {defaults, {HotkeyAction::toggleIsland}, {"+option+49"}},
        {defaults, {HotkeyAction::toggleIsland}, {}},
        {defaults, all, {"+option+16", "+option+45"}},
        {defaults, all, {}},
        // A new combination for an action: the old one goes before the new one comes.
        {moved, all, {"-option+49", "+control+option+49"}},
        // An active action without a combination has no hotkey.
        {{}, all, {"-control+option+49", "-option+16", "-option+45"}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        service.apply(steps[i].table, steps[i].active);
        EXPECT_EQ(grabs.takeCalls(), steps[i].calls) << "step " << i;
    }
    EXPECT_TRUE(service.registered().empty());
    EXPECT_TRUE(grabs.held.empty());
}

TEST_F(HotkeyServiceTest, aPressReachesTheActionThatHoldsTheCombination)
{
    std::vector<HotkeyAction> pressed;
    service.onPress = [&](HotkeyAction action) { pressed.push_back(action); };
    service.apply(defaults, {HotkeyAction::toggleIsland, HotkeyAction::deny});
    grabs.press("option+45");
    grabs.press("option+49");
    // Approve is in the table but not active, so its combination was never grabbed and this press
    // reaches no action.
    grabs.press("option+16");
    EXPECT_EQ(pressed, (std::vector<HotkeyAction>{HotkeyAction::deny, HotkeyAction::toggleIsland}));
}

TEST_F(HotkeyServiceTest, aCombinationAnotherProgramHoldsIsToldOnceAndTriedAgainLater)
{
    test::CategoryLog log("com.vardel.brimlet.hotkeys");
    grabs.heldByOthers = {"option+49"};
    int told = 0;
    QObject::connect(&service, &HotkeyService::heldElsewhereChanged, [&] { ++told; });

    service.apply(defaults, {HotkeyAction::toggleIsland});
    // A second pass that fails the same way stays silent: one log line, one warning and one signal
    // cover both.
    service.apply(defaults, {HotkeyAction::toggleIsland});
    EXPECT_TRUE(service.registered().empty());
    EXPECT_EQ(service.heldElsewhere(), (std::map<HotkeyAction, KeyCombo>{{HotkeyAction::toggleIsland, optionSpace}}));
    EXPECT_EQ(log.lines(),
              Calls{"Brimlet: atalho Alt+Espaço (toggleIsland) não registrado: Já usado em \"outro programa\"."});
    EXPECT_EQ(told, 1);
    EXPECT_EQ(test::takeWarnings().size(), 1);

    // Once the other program lets go, the next pass takes it.
    grabs.heldByOthers.clear();
    service.apply(defaults, {HotkeyAction::toggleIsland});
    EXPECT_EQ(service.registered(), (std::map<HotkeyAction, KeyCombo>{{HotkeyAction::toggleIsland, optionSpace}}));
    EXPECT_TRUE(service.heldElsewhere().empty());
    // The signal also fires when the list empties: once for the failure, once for the recovery.
    EXPECT_EQ(told, 2);
}

TEST(HotkeyServiceLifetime, aServiceThatGoesGivesItsCombinationsBack)
{
    const auto grabs = std::make_shared<test::FakeKeyGrabs>();
    {
        HotkeyService service(grabs);
        service.apply({{HotkeyAction::toggleIsland, optionSpace}}, {HotkeyAction::toggleIsland});
        EXPECT_EQ(grabs->held, std::set<std::string>{"option+49"});
    }
    EXPECT_TRUE(grabs->held.empty());
    // The handler has to go with the service, or a later press would call into a destroyed object.
    EXPECT_FALSE(grabs->onPress);
}
