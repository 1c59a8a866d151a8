/*
 * Checks the layout and wording rules of the open island's content and of its status footer. The
 * functions under test take plain values and return a choice, a number or a text, so no clock or
 * fixture is needed. Several tests walk a table of inputs and expected results, with the tab or
 * input streamed into the message so that a failing row can be told apart.
 */
#include "SkerrowKit/Island/OpenContent.h"
#include "SkerrowKit/Island/StatusFooterPlan.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace skerrow;
using T = IslandTab;

// Zones need a targeted drop, an expanded island and a tab other than shortcuts. The padding looks
// at the first two alone, 28 when both hold and 16 otherwise, which is why the shortcuts row has
// 28 without zones.
TEST(OpenContent, zonesReplaceThePageOnlyOnTheOpenIslandAwayFromShortcuts)
{
    struct Case {
        bool targeted;
        bool expanded;
        T tab;
        bool zones;
        double padding;
    };
    const Case cases[] = {
        {true, true, T::home, true, 28},       {true, true, T::timer, true, 28},
        {true, true, T::shortcuts, false, 28},  // the grid takes the drop; only the padding grows
        {true, false, T::home, false, 16},     {false, true, T::home, false, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << IslandTabs::rawValue(c.tab) << " targeted " << c.targeted << " open "
                                        << c.expanded);
        EXPECT_EQ(OpenContent::zonesShown(c.targeted, c.expanded, c.tab), c.zones);
        EXPECT_EQ(OpenContent::horizontalPadding(c.targeted, c.expanded), c.padding);
    }
}

// The values fit (48 - height) / 2 held at 0 or above: 32 gives 8, 48 gives 0, and 60 would give
// -6 but stays at 0.
TEST(OpenContent, topPaddingShrinksWithTallerClosedIslands)
{
    const std::pair<double, double> cases[] = {{28, 10}, {32, 8}, {38, 5}, {48, 0}, {60, 0}};
    for (const auto& [height, padding] : cases) EXPECT_EQ(OpenContent::topPadding(height), padding) << height;
}

// Agenda is the one tab in the table that shares another tab's page.
TEST(OpenContent, everyTabHasOnePageAndAgendaShowsHome)
{
    using P = OpenContent::Page;
    const std::pair<T, P> cases[] = {
        {T::home, P::home},         {T::agenda, P::home}, {T::tray, P::tray},   {T::clipboard, P::clipboard},
        {T::sessions, P::sessions}, {T::usage, P::usage}, {T::timer, P::timer}, {T::shortcuts, P::shortcuts},
    };
    for (const auto& [tab, page] : cases) EXPECT_EQ(OpenContent::page(tab), page) << IslandTabs::rawValue(tab);
    EXPECT_EQ(OpenContent::pageName(P::sessions), "sessions");
}

// The firstOpen branch needs the first argument true and both others false, so either editing or a
// waiting request is enough to switch to the now branch.
TEST(OpenContent, homeBranch)
{
    using B = OpenContent::HomeBranch;
    EXPECT_EQ(OpenContent::homeBranch(true, false, false), B::firstOpen);
    EXPECT_EQ(OpenContent::homeBranch(true, true, false), B::now) << "editing shows the grid instead of the card";
    EXPECT_EQ(OpenContent::homeBranch(false, false, false), B::now);
    EXPECT_EQ(OpenContent::homeBranch(true, false, true), B::now) << "a waiting request shows over the checklist";
    EXPECT_TRUE(OpenContent::showsWhatsNew(true, false));
    EXPECT_FALSE(OpenContent::showsWhatsNew(true, true));
    EXPECT_FALSE(OpenContent::showsWhatsNew(false, false));
}

TEST(OpenContent, pagesSlideInFromTheSideOfTheMove)
{
    EXPECT_EQ(OpenContent::entryOffset(1), 16);
    EXPECT_EQ(OpenContent::entryOffset(-1), -16);
}

// The conditions are ranked. Playing on Home with the player already there shows nothing; playing
// otherwise gives the mini player, even with a problem reported; the problem shows when nothing
// plays.
TEST(StatusFooterPlan, musicPart)
{
    using M = StatusFooterPlan::MusicPart;
    struct Case {
        T tab;
        bool playing;
        bool musicInHome;
        bool problem;
        M expected;
    };
    const Case cases[] = {
        {T::home, true, true, false, M::none},  // Home's main card already is the player
        {T::home, true, false, false, M::mini},    {T::tray, true, true, false, M::mini},
        {T::tray, false, false, true, M::problem}, {T::tray, true, false, true, M::mini},
        {T::home, false, true, false, M::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusFooterPlan::music(c.tab, c.playing, c.musicInHome, c.problem), c.expected)
            << IslandTabs::rawValue(c.tab) << " playing " << c.playing << " problem " << c.problem;
    }
    // The button names what a press will do, so a playing state gives the pause symbol.
    EXPECT_EQ(StatusFooterPlan::playButton(true), (StatusFooterPlan::PlayButton{"pause.fill", "Pausar"}));
    EXPECT_EQ(StatusFooterPlan::playButton(false), (StatusFooterPlan::PlayButton{"play.fill", "Tocar"}));
}

// Finite values are held between 0 and 100, so 130 reads 100% and -5 reads 0%. The arc has its own
// floor of 0.02 and can therefore differ from the value. NaN and infinity count as missing data,
// so infinity gives "sem dados" and is not clamped to 100%.
TEST(StatusFooterPlan, ringsClampTheirValue)
{
    using W = StatusFooterPlan::Window;
    struct Case {
        std::optional<double> percent;
        std::optional<double> value;
        double arc;
        const char* text;
        const char* spoken;
    };
    const Case cases[] = {
        {42.4, 42.4, 0.424, "42%", "42 por cento"},
        {130, 100, 1, "100%", "100 por cento"},
        {-5, 0, 0.02, "0%", "0 por cento"},  // a 2 % arc still shows
        {std::nullopt, std::nullopt, 0, "", "sem dados"},
        {NAN, std::nullopt, 0, "", "sem dados"},
        {INFINITY, std::nullopt, 0, "", "sem dados"},
    };
    for (const auto& c : cases) {
        const auto ring = StatusFooterPlan::ring(W::fiveHour, c.percent);
        EXPECT_EQ(ring.value, c.value);
        EXPECT_DOUBLE_EQ(ring.arc, c.arc);
        EXPECT_EQ(ring.valueText, c.text);
        EXPECT_EQ(ring.accessibilityValue, c.spoken);
    }
    EXPECT_EQ(StatusFooterPlan::ring(W::fiveHour, 1).title, "Sessão");
    EXPECT_EQ(StatusFooterPlan::ring(W::fiveHour, 1).accessibilityLabel, "Uso da sessão");
    EXPECT_EQ(StatusFooterPlan::ring(W::week, 1).title, "Semana");
    EXPECT_EQ(StatusFooterPlan::ring(W::week, 1).accessibilityLabel, "Uso da semana");

    // The result has a fixed order, fiveHour before week, even when the argument lists them the
    // other way round.
    EXPECT_EQ(StatusFooterPlan::rings({W::week, W::fiveHour}), (std::vector<W>{W::fiveHour, W::week}));
    EXPECT_EQ(StatusFooterPlan::rings({W::week}), (std::vector<W>{W::week}));
    EXPECT_TRUE(StatusFooterPlan::rings({}).empty());
}

// The chip needs the tray switched on, a tab other than the tray's own, and a reason to show: a
// targeted drop, even with 0 entries, or at least one entry.
TEST(StatusFooterPlan, trayChip)
{
    struct Case {
        T tab;
        bool trayOn;
        bool targeted;
        int entries;
        bool shown;
    };
    const Case cases[] = {
        {T::home, true, false, 2, true},  {T::home, true, true, 0, true},   {T::tray, true, true, 2, false},
        {T::home, false, true, 2, false}, {T::home, true, false, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusFooterPlan::showsTrayChip(c.tab, c.trayOn, c.targeted, c.entries), c.shown)
            << IslandTabs::rawValue(c.tab) << " on " << c.trayOn << " targeted " << c.targeted << " " << c.entries;
    }
    // A targeted drop outranks the count: with 3 entries waiting, the text is still the invitation
    // to drop files.
    EXPECT_EQ(StatusFooterPlan::trayChipText(true, 3), "Solte arquivos aqui");
    EXPECT_EQ(StatusFooterPlan::trayChipText(false, 3), "3 na bandeja");
}
