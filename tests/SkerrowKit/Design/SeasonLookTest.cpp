/*
 * These tests cover which seasonal look is current, when it next changes and which switches it
 * turns on. The date gives an automatic look, a stored choice can override it, and the individual
 * switches count only once some look is current. Dates and preferences are passed in, so nothing
 * depends on the day or the machine of the run. São Paulo time is used throughout because day
 * edges are local, and because its clock changes once removed a midnight.
 */
#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "SkerrowKit/Support/Preferences.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

// Built once and shared as a const reference. A test that needs to damage a calendar must copy it
// first.
const Calendar& saoPaulo()
{
    static const Calendar calendar = *Calendar::inTimeZone("America/Sao_Paulo");
    return calendar;
}

// Adds elapsed hours to the start of the day. The default of 12 keeps a date well away from the
// day edges, and 0 gives the edge itself.
Date local(int year, int month, int day, int hour = 12) { return *saoPaulo().date(year, month, day) + hour * 3600.0; }

// Turns a look, or none, into a word, so a failed comparison can be read.
std::string name(std::optional<SeasonLook> look)
{
    return look ? std::string(SeasonLooks::rawValue(*look)) : std::string("none");
}

}  // namespace

TEST(SeasonLook, automaticRuleFollowsTheCalendar)
{
    struct Case {
        int year, month, day;
        std::optional<SeasonLook> look;
    };
    // In these rows Christmas runs from 1 December through 6 January. Outside that, the 2026 dates
    // give vice and the 2027 dates give no look, so the same 15 July differs between the two
    // years.
    const Case cases[] = {
        {2026, 11, 30, SeasonLook::vice},      {2026, 12, 1, SeasonLook::christmas},
        {2027, 1, 6, SeasonLook::christmas},   {2027, 1, 7, std::nullopt},
        {2025, 12, 1, SeasonLook::christmas},  {2026, 1, 7, SeasonLook::vice},
        {2026, 7, 15, SeasonLook::vice},       {2027, 7, 15, std::nullopt},
        {2030, 12, 24, SeasonLook::christmas}, {2026, 1, 6, SeasonLook::christmas},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(name(SeasonLooks::automatic(local(c.year, c.month, c.day), saoPaulo())), name(c.look));
    }
    // The edges are the local day's, to the second.
    EXPECT_EQ(SeasonLooks::automatic(local(2026, 12, 1, 0) - 1, saoPaulo()), SeasonLook::vice);
    EXPECT_EQ(SeasonLooks::automatic(local(2027, 1, 7, 0) - 1, saoPaulo()), SeasonLook::christmas);
    EXPECT_EQ(SeasonLooks::automatic(local(2027, 1, 7, 0), saoPaulo()), std::nullopt);
}

TEST(SeasonLook, storedChoiceOverridesTheCalendar)
{
    struct Case {
        const char* label;
        std::optional<nlohmann::json> stored;
        Date date;
        std::optional<SeasonLook> look;
    };
    // A value that is not one of the known choices acts like automatic: "Automatic" with a capital
    // on 24 December still gives Christmas, and the number 3 in July 2026 still gives vice.
    const Case cases[] = {
        {"off at christmas", "off", local(2030, 12, 24), std::nullopt},
        {"vice at christmas", "vice", local(2030, 12, 24), SeasonLook::vice},
        {"christmas in July", "christmas", local(2027, 7, 15), SeasonLook::christmas},
        {"automatic", "automatic", local(2026, 7, 15), SeasonLook::vice},
        {"wrong case", "Automatic", local(2030, 12, 24), SeasonLook::christmas},
        {"empty text", "", local(2027, 7, 15), std::nullopt},
        {"a number", 3, local(2026, 7, 15), SeasonLook::vice},
        {"a Bool", true, local(2027, 7, 15), std::nullopt},
        {"missing", std::nullopt, local(2026, 12, 2), SeasonLook::christmas},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MemoryPreferences defaults;
        // The missing case leaves the key unset, which is different from storing an empty value.
        if (c.stored) defaults.set(SeasonLooks::choiceKey, *c.stored);
        EXPECT_EQ(name(SeasonLooks::current(defaults, c.date, saoPaulo())), name(c.look));
    }
    EXPECT_EQ(SeasonChoices::fromStored("Automatic"), SeasonChoice::automatic);
    EXPECT_EQ(SeasonChoices::fromStored(std::nullopt), SeasonChoice::automatic);
    EXPECT_EQ(SeasonChoices::fromStored("off"), SeasonChoice::off);
    EXPECT_EQ(SeasonLooks::resolve(SeasonChoice::off, local(2026, 12, 24), saoPaulo()), std::nullopt);
}

TEST(SeasonLook, nextChangeIsTheFirstDayStartWithAnotherLook)
{
    struct Case {
        const char* label;
        Date after;
        Date date;
        std::optional<SeasonLook> look;
    };
    // The first date is written as raw seconds, 03:00 UTC on 1 December 2026, which is midnight at
    // UTC-3; it checks the result without the local helper. The 325-day row needs a search that
    // reaches most of a year ahead. The last row starts exactly on a change, and that change does
    // not count as the next one.
    const Case cases[] = {
        {"into christmas", local(2026, 11, 15, 18), Date{1796094000}, SeasonLook::christmas},
        {"back to vice", local(2025, 12, 20), local(2026, 1, 7, 0), SeasonLook::vice},
        {"325 days on", local(2027, 1, 10), local(2027, 12, 1, 0), SeasonLook::christmas},
        {"into no look", local(2026, 12, 20), local(2027, 1, 7, 0), std::nullopt},
        {"at midnight itself", local(2026, 12, 1, 0), local(2027, 1, 7, 0), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto change = SeasonLooks::nextChange(c.after, saoPaulo());
        ASSERT_TRUE(change);
        EXPECT_EQ(change->date, c.date);
        EXPECT_EQ(name(change->look), name(c.look));
    }
}

TEST(SeasonLook, nextChangeStaysOnDayStartsAcrossASkippedMidnight)
{
    // 4 November 2018 began at 01:00; the change on 1 December is still at midnight.
    const auto change = SeasonLooks::nextChange(Date{1541084400}, saoPaulo());
    ASSERT_TRUE(change);
    // This is 02:00 UTC, midnight at the summer offset of UTC-2. Counting on in steps of 24 hours
    // from a midnight at UTC-3 would end at 01:00 local time instead.
    EXPECT_EQ(change->date, Date{1543629600});
    EXPECT_EQ(change->look, SeasonLook::christmas);
}

TEST(SeasonLook, nextChangeNeedsAWorkingCalendar)
{
    Calendar broken = saoPaulo();
    // Moving out of the copy leaves it without a usable zone. The search must then return nothing,
    // while the calendar that was moved into still works.
    const Calendar moved = std::move(broken);
    EXPECT_FALSE(SeasonLooks::nextChange(local(2026, 7, 1), broken));
    EXPECT_TRUE(SeasonLooks::nextChange(local(2026, 7, 1), moved));
}

TEST(SeasonLook, closedSnowReadsOnlyABool)
{
    MemoryPreferences defaults;
    EXPECT_FALSE(SeasonLooks::closedSnowOn(defaults));
    // The text "true" is not a Bool, so the snow keeps its default, which is off.
    defaults.set(SeasonLooks::closedSnowKey, "true");
    EXPECT_FALSE(SeasonLooks::closedSnowOn(defaults));
    defaults.set(SeasonLooks::closedSnowKey, true);
    EXPECT_TRUE(SeasonLooks::closedSnowOn(defaults));
}

TEST(ViceLook, switchesCountOnlyWhileALookIsCurrent)
{
    struct Case {
        const char* label;
        nlohmann::json stored;
        Date date;
        std::string_view key;
        bool on;
    };
    // A switch is on when a look is current and no Bool false is stored under its key; a missing
    // value or a text leaves it on. The stored keys are spelled out instead of using the
    // constants, so renaming a key, which would lose saved settings, fails here.
    const Case cases[] = {
        {"no look: stored true is off", {{"vice.phoneCard", true}}, local(2027, 7, 15), ViceLook::phoneCardKey, false},
        {"no look: missing is off", nlohmann::json::object(), local(2027, 7, 15), ViceLook::themeKey, false},
        {"missing is on", nlohmann::json::object(), local(2026, 7, 15), ViceLook::phoneCardKey, true},
        {"stored false", {{"vice.phoneCard", false}}, local(2026, 7, 15), ViceLook::phoneCardKey, false},
        {"the text no counts as on", {{"vice.phoneCard", "no"}}, local(2026, 7, 15), ViceLook::phoneCardKey, true},
        {"master off", {{"vice.theme", false}}, local(2026, 12, 24), ViceLook::themeKey, false},
        {"banner ignores the master switch", {{"vice.theme", false}}, local(2026, 12, 24), ViceLook::bannerKey, true},
        {"forced look out of season", {{"season.choice", "christmas"}}, local(2027, 7, 15), ViceLook::starsKey, true},
        {"choice off", {{"season.choice", "off"}}, local(2026, 12, 24), ViceLook::bannerKey, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MemoryPreferences defaults(c.stored);
        EXPECT_EQ(ViceLook::isOn(c.key, defaults, c.date, saoPaulo()), c.on);
    }

    MemoryPreferences defaults;
    EXPECT_TRUE(ViceLook::inSeason(defaults, local(2026, 7, 15), saoPaulo()));
    EXPECT_FALSE(ViceLook::inSeason(defaults, local(2027, 7, 15), saoPaulo()));
}
