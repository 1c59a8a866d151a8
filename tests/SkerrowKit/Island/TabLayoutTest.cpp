/*
 * Pins down how the island's tab layout is read from stored text, changed and written back. A
 * TabLayout is built from an order list, a hidden list and a set of unavailable tabs; the visible
 * tabs are the order minus the other two. The resolve and hotkeyTarget lookups then work on that
 * visible list and differ in what they do with a tab that is not in it. The last test covers the
 * related preference for which tab the island opens on.
 */
#include "SkerrowKit/Island/TabLayout.h"
#include "SkerrowKit/Island/OpenTabPreference.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {
using Tabs = std::vector<IslandTab>;
using T = IslandTab;

// Agenda is left out because it has no page of its own: IslandTabs::current maps it to home. It
// still has a raw value that can be read back.
const Tabs defaultOrder = {T::home, T::tray, T::clipboard, T::sessions, T::usage, T::timer, T::shortcuts};
}  // namespace

TEST(IslandTab, rawValuesAndPages)
{
    EXPECT_EQ(Tabs(IslandTabs::allCases.begin(), IslandTabs::allCases.end()), defaultOrder);
    for (const auto tab : {T::home, T::agenda, T::tray, T::clipboard, T::sessions, T::usage, T::timer, T::shortcuts}) {
        EXPECT_EQ(IslandTabs::fromRawValue(IslandTabs::rawValue(tab)), tab);
    }
    EXPECT_EQ(IslandTabs::fromRawValue("Home"), std::nullopt);
    EXPECT_EQ(IslandTabs::fromRawValue(""), std::nullopt);
    EXPECT_EQ(IslandTabs::current(T::agenda), T::home);
    EXPECT_EQ(IslandTabs::current(T::usage), T::usage);
    EXPECT_EQ(IslandTabs::title(T::home), "Início");
    EXPECT_EQ(IslandTabs::title(T::sessions), "Agentes");
}

TEST(TabLayout, storedOrderIsCleanedAndCompleted)
{
    struct Case {
        std::optional<std::string_view> stored;
        Tabs expected;
    };
    // Unknown names, agenda and repeats are dropped, then the missing tabs follow in default
    // order. In the first row timer and home survive and the other five are appended. Names are
    // not trimmed: in "tray, usage" the second entry starts with a space, is unknown, and usage
    // therefore lands in its default place after sessions.
    const Case cases[] = {
        {"timer,agenda,home,banana,timer",
         {T::timer, T::home, T::tray, T::clipboard, T::sessions, T::usage, T::shortcuts}},
        {std::nullopt, defaultOrder},
        {"", defaultOrder},
        {",,usage,,", {T::usage, T::home, T::tray, T::clipboard, T::sessions, T::timer, T::shortcuts}},
        {"tray, usage", {T::tray, T::home, T::clipboard, T::sessions, T::usage, T::timer, T::shortcuts}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored.value_or("<nothing>")));
        const TabLayout layout(c.stored);
        EXPECT_EQ(layout.order, c.expected);
        EXPECT_TRUE(layout.hidden.empty());
        // Writing the cleaned order and reading it again must change nothing, or the layout would
        // drift with each save.
        EXPECT_EQ(TabLayout(layout.storedOrder()).order, c.expected);
    }
    EXPECT_EQ(TabLayout("timer,agenda").storedOrder(), "timer,home,tray,clipboard,sessions,usage,shortcuts");
}

TEST(TabLayout, storedHiddenKeepsKnownTabsButNeverHidesEverything)
{
    const TabLayout some(std::nullopt, "usage,agenda,nope,tray");
    EXPECT_EQ(some.hidden, (std::set<IslandTab>{T::tray, T::usage}));
    // The text follows the tab order, not the order in which the names were stored: usage came
    // first in the input, tray comes first here.
    EXPECT_EQ(some.storedHidden(), "tray,usage");
    EXPECT_EQ(some.visible(), (Tabs{T::home, T::clipboard, T::sessions, T::timer, T::shortcuts}));

    // Hiding all seven tabs would leave no page, so the whole hidden list is discarded instead of
    // sparing one tab. Six hidden tabs, as in the next case, are accepted.
    const TabLayout all(std::nullopt, "home,tray,clipboard,sessions,usage,timer,shortcuts");
    EXPECT_TRUE(all.hidden.empty());
    EXPECT_EQ(all.visible(), defaultOrder);

    const TabLayout allButOne(std::nullopt, "home,tray,clipboard,sessions,usage,timer");
    EXPECT_EQ(allButOne.visible(), Tabs{T::shortcuts});
}

TEST(TabLayout, homeIsNeverUnavailable)
{
    // Home and agenda are removed from the unavailable set since both lead to the Home page. Usage
    // stays in it, and that alone takes it out of the visible tabs although it is not hidden.
    const TabLayout layout(std::nullopt, std::nullopt, {T::home, T::agenda, T::usage});
    EXPECT_EQ(layout.unavailable, std::set<IslandTab>{T::usage});
    EXPECT_FALSE(layout.isUnavailable(T::agenda));
    EXPECT_TRUE(layout.isUnavailable(T::usage));
    EXPECT_FALSE(layout.isVisible(T::usage));
    EXPECT_EQ(layout.visible(), (Tabs{T::home, T::tray, T::clipboard, T::sessions, T::timer, T::shortcuts}));
}

TEST(TabLayout, resolveFallsBackToTheFirstVisibleTabAndHotkeysDoNot)
{
    const TabLayout plain("usage,tray");
    EXPECT_EQ(plain.resolve(T::agenda), T::home);
    EXPECT_EQ(plain.hotkeyTarget(T::agenda), T::home);

    // The order starts usage, tray, home. With home and usage hidden the first visible tab is
    // tray, so resolve gives tray for home and for agenda, which maps to home. A hotkey for a page
    // that is not visible gets no target at all.
    const TabLayout homeHidden("usage,tray", "home,usage");
    EXPECT_EQ(homeHidden.resolve(T::agenda), T::tray);
    EXPECT_EQ(homeHidden.resolve(T::home), T::tray);
    EXPECT_EQ(homeHidden.resolve(T::clipboard), T::clipboard);
    EXPECT_EQ(homeHidden.hotkeyTarget(T::home), std::nullopt);

    const TabLayout usageOff(std::nullopt, std::nullopt, {T::usage});
    EXPECT_EQ(usageOff.hotkeyTarget(T::usage), std::nullopt);
    EXPECT_EQ(usageOff.resolve(T::usage), T::home);

    // Nothing visible at all: Home.
    const TabLayout nothing(std::nullopt, "home,tray,clipboard,sessions,usage,timer", {T::shortcuts});
    EXPECT_TRUE(nothing.visible().empty());
    EXPECT_EQ(nothing.resolve(T::timer), T::home);
}

TEST(TabLayout, theLastVisibleTabCannotBeHidden)
{
    // Five tabs are hidden and timer is unavailable, which leaves shortcuts as the single visible
    // tab.
    TabLayout layout(std::nullopt, "home,tray,clipboard,sessions,usage", {T::timer});
    ASSERT_EQ(layout.visible(), Tabs{T::shortcuts});
    const TabLayout before = layout;
    EXPECT_FALSE(layout.setVisible(T::shortcuts, false));
    // A refused change must leave the whole layout untouched, not just the visible list.
    EXPECT_EQ(layout, before);

    // Hiding an unavailable or already hidden tab changes no visible page and always works.
    EXPECT_TRUE(layout.setVisible(T::timer, false));
    EXPECT_TRUE(layout.hidden.contains(T::timer));
    EXPECT_TRUE(layout.setVisible(T::home, false));

    // Once home is back there are two visible tabs, so hiding shortcuts is now allowed.
    EXPECT_TRUE(layout.setVisible(T::home, true));
    EXPECT_TRUE(layout.setVisible(T::shortcuts, false));
    EXPECT_EQ(layout.visible(), Tabs{T::home});
}

TEST(TabLayout, moveReordersLikeAList)
{
    struct Case {
        const char* name;
        std::set<std::size_t> from;
        std::size_t to;
        Tabs expected;
    };
    // The destination is counted in the order before anything is taken out. Moving offset 0 to 3
    // puts home in front of sessions, the old offset 3, so it ends at offset 2. Several moved tabs
    // keep their relative order, and a destination such as 40 means the end.
    const Case cases[] = {
        {"first before the fourth",
         {0},
         3,
         {T::tray, T::clipboard, T::home, T::sessions, T::usage, T::timer, T::shortcuts}},
        {"last to the front", {6}, 0, {T::shortcuts, T::home, T::tray, T::clipboard, T::sessions, T::usage, T::timer}},
        {"two apart to the end",
         {0, 2},
         7,
         {T::tray, T::sessions, T::usage, T::timer, T::shortcuts, T::home, T::clipboard}},
        {"destination past the end",
         {1},
         40,
         {T::home, T::clipboard, T::sessions, T::usage, T::timer, T::shortcuts, T::tray}},
        {"offsets past the end are ignored", {9}, 0, defaultOrder},
        {"onto itself", {2}, 2, defaultOrder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hiding usage shows that offsets count hidden tabs too, and that a move leaves the hidden
        // set alone.
        TabLayout layout(std::nullopt, "usage");
        layout.move(c.from, c.to);
        EXPECT_EQ(layout.order, c.expected);
        EXPECT_EQ(layout.hidden, std::set<IslandTab>{T::usage});
    }
}

TEST(OpenTabPreference, storedValueAndTabAfterClosing)
{
    using P = OpenTabPreference;
    EXPECT_EQ(OpenTabPreferences::fromStored(std::string_view("lastUsed")), P::lastUsed);
    // Nothing stored, an empty text and a wrong case such as "lastused" all fall back to home. By
    // contrast fromRawValue reports an unknown name as no value.
    for (const auto stored : {std::optional<std::string_view>{}, std::optional<std::string_view>("home"),
                              std::optional<std::string_view>("lastused"), std::optional<std::string_view>("")}) {
        EXPECT_EQ(OpenTabPreferences::fromStored(stored), P::home);
    }
    EXPECT_EQ(OpenTabPreferences::fromRawValue("lastUsed"), P::lastUsed);
    EXPECT_EQ(OpenTabPreferences::fromRawValue("x"), std::nullopt);
    EXPECT_EQ(OpenTabPreferences::tabAfterClosing(P::lastUsed, T::timer), T::timer);
    EXPECT_EQ(OpenTabPreferences::tabAfterClosing(P::home, T::timer), T::home);
    EXPECT_EQ(OpenTabPreferences::title(P::home), "Sempre no Início");
}
