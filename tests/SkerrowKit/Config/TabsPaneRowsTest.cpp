/*
 * Checks the rows that TabsPaneRows derives from a TabLayout: their order, whether a tab is on,
 * and whether its switch may be used.
 */
#include "SkerrowKit/Config/TabsPaneRows.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(TabsPaneRows, aFreshLayoutShowsEveryTabOnInTheDefaultOrder)
{
    const auto rows = TabsPaneRows::rows(TabLayout());
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // With nothing stored, row i is simply tab i of IslandTabs::allCases.
        EXPECT_EQ(rows[i].tab, IslandTabs::allCases[i]);
        EXPECT_TRUE(rows[i].on);
        EXPECT_TRUE(rows[i].switchEnabled);
        EXPECT_FALSE(rows[i].unavailable);
    }
    EXPECT_EQ(rows[0].title, "Início");
    EXPECT_EQ(rows[0].symbol, "house");
    EXPECT_EQ(rows[0].help, "Bandeja, calendário e agentes em cartões.");
    EXPECT_EQ(rows[4].symbol, "gauge.with.dots.needle.33percent");
}

TEST(TabsPaneRows, theLastVisibleTabAndUnavailableTabsCannotBeSwitched)
{
    // Everything hidden but the timer; the clipboard's module is off.
    const TabLayout layout("shortcuts,home", "home,tray,sessions,usage,shortcuts", {IslandTab::clipboard});
    const auto rows = TabsPaneRows::rows(layout);
    ASSERT_EQ(rows.size(), 7u);
    // Five tabs are hidden and one is unavailable, which leaves the timer as the only visible one.
    EXPECT_EQ(rows[0].tab, IslandTab::shortcuts) << "the stored order comes first";

    for (const TabsPaneRow& row : rows) {
        SCOPED_TRACE(row.title);
        switch (row.tab) {
        case IslandTab::timer:
            EXPECT_TRUE(row.on);
            // Switching off the last visible tab would leave the island with none, so its switch
            // is locked while it stays on.
            EXPECT_FALSE(row.switchEnabled) << "the only visible tab";
            break;
        case IslandTab::clipboard:
            // The clipboard is not in the hidden list; it shows as off because its module is.
            EXPECT_FALSE(row.on);
            EXPECT_FALSE(row.switchEnabled);
            EXPECT_TRUE(row.unavailable);
            EXPECT_EQ(row.help, "Desligada em Módulos.");
            break;
        default:
            EXPECT_FALSE(row.on);
            // Hidden tabs keep a working switch, since it is the way to bring them back.
            EXPECT_TRUE(row.switchEnabled);
            EXPECT_FALSE(row.unavailable);
            EXPECT_EQ(row.help, TabsPaneRows::help(row.tab));
        }
    }
}
