/*
 * Checks the menu bar icon's visibility rule and the contents of the status menu. Menu building
 * goes in two steps: StatusMenu::hideItem builds the entry that hides or shows the island, and
 * StatusMenu::items places that finished entry between preferences and quit, with an update entry
 * when asked. The expected titles are the exact Portuguese texts, so a wording change has to be
 * made here too.
 */
#include "SkerrowKit/Island/StatusMenu.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace skerrow;
using Action = StatusMenuItem::Action;

namespace {

std::vector<std::string> titles(const std::vector<StatusMenuItem>& items)
{
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item.title);
    return out;
}

}  // namespace

// The stored value must be the JSON boolean true. A missing value, the string "true" and the
// number 1 all count as hidden, so nothing is coerced.
TEST(MenuBarIcon, visibleOnlyForAStoredTrue)
{
    EXPECT_FALSE(MenuBarIcon::isVisible(std::nullopt));
    EXPECT_TRUE(MenuBarIcon::isVisible(nlohmann::json(true)));
    EXPECT_FALSE(MenuBarIcon::isVisible(nlohmann::json(false)));
    EXPECT_FALSE(MenuBarIcon::isVisible(nlohmann::json("true")));
    EXPECT_FALSE(MenuBarIcon::isVisible(nlohmann::json(1)));
}

TEST(StatusMenu, theMenuAndItsHideChoices)
{
    const StatusMenuItem hide = StatusMenu::hideItem(false, std::nullopt, "");
    EXPECT_EQ(hide.title, "Esconder a ilha");
    EXPECT_EQ(hide.tag, StatusMenu::hideItemTag);
    EXPECT_EQ(hide.action, Action::none);
    // Stops the test here if the size is wrong, because the loop below indexes the submenu
    // directly.
    ASSERT_EQ(hide.submenu.size(), 3u);
    EXPECT_EQ(titles(hide.submenu), (std::vector<std::string>{"Por 1 hora", "Até amanhã", "Até eu mostrar"}));
    const std::vector<ManualHide> choices = {ManualHide::hour(), ManualHide::untilTomorrow(), ManualHide::untilShown()};
    for (int tag = 0; tag < 3; ++tag) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(hide.submenu[tag].tag, tag);
        EXPECT_EQ(hide.submenu[tag].action, Action::hide);
        EXPECT_EQ(hide.submenu[tag].hide, choices[tag]);
    }

    // Without an updater: three items and the separator.
    const auto menu = StatusMenu::items(false, hide);
    // The empty third title belongs to the separator, which the next check confirms by its action.
    EXPECT_EQ(titles(menu), (std::vector<std::string>{"Preferências…", "Esconder a ilha", "", "Sair do Brimlet"}));
    EXPECT_EQ(menu[2].action, Action::separator);
    const auto withUpdates = StatusMenu::items(true, hide);
    ASSERT_EQ(withUpdates.size(), 5u);
    EXPECT_EQ(withUpdates[1].title, "Procurar atualizações…");
    EXPECT_EQ(withUpdates[1].action, Action::checkForUpdates);

    // While hidden the item shows the island again and has no choices.
    const StatusMenuItem show = StatusMenu::hideItem(true, std::nullopt, "");
    EXPECT_EQ(show.title, "Mostrar a ilha");
    EXPECT_EQ(show.action, Action::showIsland);
    EXPECT_EQ(show.tag, StatusMenu::hideItemTag);
    EXPECT_TRUE(show.submenu.empty());
}

TEST(StatusMenu, theNextMeetingAddsAChoiceThatReturnsBeforeIt)
{
    CalendarEvent standup;
    standup.id = "standup";
    standup.start = Date{1773144000};
    // The second field already has the lead taken off, so hideItem uses it as the return time and
    // does not subtract again.
    const ManualHide::Meeting meeting{standup, standup.start - ManualHide::meetingLead};

    const StatusMenuItem hide = StatusMenu::hideItem(false, meeting, "09:30");
    ASSERT_EQ(hide.submenu.size(), 4u);
    const StatusMenuItem& item = hide.submenu[3];
    EXPECT_EQ(item.title, "Até a próxima reunião (09:30)");
    // Unlike the three fixed choices, tagged 0 to 2, this one carries no tag.
    EXPECT_EQ(item.tag, std::nullopt);
    EXPECT_EQ(item.action, Action::hide);
    // The lead is 300 seconds, so the island returns at 1773143700, five minutes before the start.
    EXPECT_EQ(item.hide, ManualHide::until(Date{1773144000 - 300}));
}
