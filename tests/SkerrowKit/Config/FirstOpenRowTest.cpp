/*
 * Covers the rows of the first-open card: what each one says, whether its switch is on, which rows
 * are listed and what flipping a switch leads to. A plain facts value goes in, and rows or an
 * effect value come out, so no permission prompt or preference write is needed to test the rules.
 * The row captions depend on the facts and on the item last refused, while the list also depends
 * on the modules that are on and on whether ask is available.
 */
#include "SkerrowKit/Config/FirstOpenRow.h"

#include <gtest/gtest.h>

#include <set>

using namespace skerrow;
using Item = FirstOpenItem;
namespace Effect = FirstOpenEffect;

namespace {

// Reduces rows to their items, in order, so that a list can be compared without its captions and
// switches.
std::vector<Item> items(const std::vector<FirstOpenRow>& rows)
{
    std::vector<Item> list;
    for (const auto& row : rows) list.push_back(row.item);
    return list;
}

}  // namespace

TEST(FirstOpenRow, aRefusedPermissionAMissingPlayerOrTheTriedAgentsSwitchSaysWhyElseTheSummary)
{
    const std::string refusedLine = "Negada. Libere nas configurações do sistema.";
    const std::string agentsLine = "Não liga daqui: conecte na aba Agentes, onde você vê o que muda.";
    FirstOpenFacts denied;
    denied.automation = PermissionState::denied;
    denied.calendar = EventAccess::denied;
    FirstOpenFacts noPlayer;
    noPlayer.noPlayer = true;
    // Both reasons apply at once, to pin the order in which they win: the refused permission is
    // named before the missing player.
    FirstOpenFacts deniedWithNoPlayer = denied;
    deniedWithNoPlayer.noPlayer = true;
    struct Case {
        Item item;
        FirstOpenFacts facts;
        // The item whose switch was refused, if there is one. It changes a row only when it names
        // that same row, and only agents has a caption for it: with agents refused, agenda keeps
        // its summary.
        std::optional<Item> refused;
        std::string caption;
        bool warning;
    };
    const Case cases[] = {
        {Item::music, {}, std::nullopt, "Faixa tocando e controles", false},
        {Item::music, denied, std::nullopt, refusedLine, true},
        {Item::music, noPlayer, std::nullopt, "Abra um player e toque de novo.", true},
        {Item::music, deniedWithNoPlayer, std::nullopt, refusedLine, true},
        {Item::agenda, noPlayer, std::nullopt, "Reuniões e eventos do dia", false},
        {Item::agenda, denied, std::nullopt, refusedLine, true},
        {Item::agenda, {}, Item::agents, "Reuniões e eventos do dia", false},
        {Item::agents, {}, Item::agents, agentsLine, true},
        {Item::agents, denied, std::nullopt, "Sessões do Claude Code", false},
        // The refused line belongs to the permission rows only.
        {Item::tray, denied, std::nullopt, "Arquivos à mão", false},
    };
    for (const Case& c : cases) {
        const auto row = FirstOpenRow::of(c.item, c.facts, c.refused);
        EXPECT_EQ(row.caption, c.caption) << FirstOpenItems::rawValue(c.item);
        EXPECT_EQ(row.warning, c.warning) << FirstOpenItems::rawValue(c.item);
    }
}

TEST(FirstOpenRow, eachSwitchShowsItsOwnFact)
{
    // Apart from the ask flag, which is set by hand, the facts stay at their defaults, and those
    // must leave each listed switch off.
    FirstOpenFacts facts;
    facts.askFlag = false;
    const auto allOff = FirstOpenRow::listed(
        facts, true, [](AppModule) { return true; }, std::nullopt);
    for (const auto& row : allOff) EXPECT_FALSE(row.on) << FirstOpenItems::rawValue(row.item);

    // Assigns a whole new value, so a field left out, such as noPlayer, goes back to its default.
    // Designated initializers have to follow the order in which the fields are declared.
    facts = {.automation = PermissionState::granted,
             .calendar = EventAccess::granted,
             .hooksInstalled = true,
             .trayTabVisible = true,
             .usageTabVisible = true,
             .notesWidgetOn = true,
             .timerFlag = true,
             .askFlag = true};
    const auto allOn = FirstOpenRow::listed(
        facts, true, [](AppModule) { return true; }, std::nullopt);
    // Seven rows plus ask, which is listed because the second argument is true. The count also
    // keeps the loop below from passing on an empty list.
    ASSERT_EQ(allOn.size(), 8u);
    for (const auto& row : allOn) EXPECT_TRUE(row.on) << FirstOpenItems::rawValue(row.item);

    // A permission merely asked about is not on.
    facts.automation = PermissionState::notAsked;
    EXPECT_FALSE(FirstOpenRow::of(Item::music, facts, std::nullopt).on);
}

TEST(FirstOpenRow, onlyRowsWhoseModuleIsOnAreListedAndAskOnlyWhenAvailable)
{
    // Returns a module test that answers false for the given set. The inner lambda captures the
    // set by value because the parameter is gone once the outer one returns.
    const auto without = [](std::set<AppModule> off) {
        return [off](AppModule module) { return !off.contains(module); };
    };
    EXPECT_EQ(
        items(FirstOpenRow::listed({}, false, without({}), std::nullopt)),
        (std::vector{Item::music, Item::agenda, Item::agents, Item::tray, Item::usage, Item::notes, Item::timer}));
    // With ask available the row is added at the end, after timer.
    EXPECT_EQ(items(FirstOpenRow::listed({}, true, without({}), std::nullopt)).back(), Item::ask);
    // Ask is available here but its module is off, and the row is dropped: both conditions have to
    // hold. Media takes music with it, and agents takes its own row.
    EXPECT_EQ(items(FirstOpenRow::listed({}, true, without({AppModule::media, AppModule::agents, AppModule::ask}),
                                         std::nullopt)),
              (std::vector{Item::agenda, Item::tray, Item::usage, Item::notes, Item::timer}));
    // Notes and timer have no module of their own: they stay whatever is off.
    EXPECT_EQ(items(FirstOpenRow::listed(
                  {}, false, [](AppModule) { return false; }, std::nullopt)),
              (std::vector{Item::notes, Item::timer}));
}

TEST(FirstOpenRow, flippingASwitch)
{
    FirstOpenFacts refused;
    refused.automation = PermissionState::denied;
    refused.calendar = EventAccess::denied;
    FirstOpenFacts notesOn;
    notesOn.notesWidgetOn = true;
    struct Case {
        Item item;
        bool on;
        FirstOpenFacts facts;
        Effect::Any effect;
    };
    // Turning on a permission row asks for the permission, or opens the settings once it has been
    // denied; turning it off does nothing. Agents refuses in both directions. The notes effect is
    // a toggle, not a value, so it may be returned only when the wish differs from notesWidgetOn:
    // with the widget already on, a wish for on must give None, or the toggle would remove it.
    const Case cases[] = {
        {Item::music, true, {}, Effect::Request{OnboardingStep::automation}},
        {Item::music, true, refused, Effect::OpenSettings{OnboardingStep::automation}},
        {Item::music, false, {}, Effect::None{}},
        {Item::agenda, true, {}, Effect::Request{OnboardingStep::calendar}},
        {Item::agenda, true, refused, Effect::OpenSettings{OnboardingStep::calendar}},
        {Item::agenda, false, refused, Effect::None{}},
        {Item::agents, true, {}, Effect::RefuseAndShowSessions{}},
        {Item::agents, false, {}, Effect::RefuseAndShowSessions{}},
        {Item::tray, false, {}, Effect::SetTabVisible{IslandTab::tray, false}},
        {Item::usage, true, {}, Effect::SetTabVisible{IslandTab::usage, true}},
        {Item::notes, true, {}, Effect::ToggleWidget{HomeWidget::notes}},
        {Item::notes, true, notesOn, Effect::None{}},
        {Item::notes, false, notesOn, Effect::ToggleWidget{HomeWidget::notes}},
        {Item::timer, false, {}, Effect::WriteModule{AppModule::timer, false}},
        {Item::ask, false, {}, Effect::WriteModule{AppModule::ask, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstOpenRow::flip(c.item, c.on, c.facts), c.effect)
            << FirstOpenItems::rawValue(c.item) << " to " << c.on;
    }
}
