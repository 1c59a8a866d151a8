/*
 * Pins what each module does while the app is at rest, how settings words it, and how the module
 * switches are counted and changed in bulk. A cost is a value (idle, polling at an interval, or
 * woken by an event) chosen from the module and two flags, and its label is built from that value.
 * The tally works on the stored switches of a ModuleSet.
 */
#include "SkerrowKit/Config/ModuleCost.h"
#include "SkerrowKit/Island/AppModuleRow.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Support/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using namespace skerrow;
using M = AppModule;

TEST(ModuleCost, eachModuleCostsWhatItStillDoesAtRest)
{
    struct Case {
        AppModule module;
        ModuleCost cost;
    };
    const Case cases[] = {
        {M::media, ModuleCost::polls(10)},
        {M::usage, ModuleCost::polls(30)},
        {M::agents, ModuleCost::polls(60)},
        {M::bluetooth, ModuleCost::polls(120)},
        {M::weather, ModuleCost::polls(1800)},
        {M::clipboard, ModuleCost::wakes("cópia")},
        {M::appBadge, ModuleCost::wakes("selo novo")},
        {M::messagesCode, ModuleCost::polls(5)},
        {M::github, ModuleCost::polls(120)},
        {M::notifications, ModuleCost::polls(2)},
        {M::calendar, ModuleCost::idle()},
        {M::tray, ModuleCost::idle()},
        {M::timer, ModuleCost::idle()},
        {M::shortcuts, ModuleCost::idle()},
        {M::ask, ModuleCost::idle()},
        {M::volumeHUD, ModuleCost::idle()},
        {M::battery, ModuleCost::idle()},
        {M::screenshots, ModuleCost::idle()},
        {M::privacyIndicator, ModuleCost::idle()},
    };
    // A module added to the enum fails here until it is given its cost in the table.
    ASSERT_EQ(std::size(cases), AppModules::allCases.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(AppModules::rawValue(c.module)));
        // The second flag is for Codex and the third for paired sharing. With both off, each
        // module has its plain cost.
        EXPECT_EQ(ModuleCost::of(c.module, false, false), c.cost);
        // Paired sharing adds the local network to the agents only.
        const ModuleCost shared = ModuleCost::of(c.module, true, true);
        // Both flags are on here, and the interval of agents stays at 60 seconds: sharing adds
        // listening, not more polling.
        EXPECT_EQ(shared, c.module == M::agents ? ModuleCost::pollsAndLocalNetwork(60) : c.cost);
    }
    EXPECT_EQ(ModuleCost::of(M::agents, true, false), ModuleCost::polls(60)) << "Codex logs are not read at rest";
}

TEST(ModuleCost, theSettingsLineWordsTheIntervalForTheLocale)
{
    // The word stored with a waking cost is put at the end of the sentence, so it has to read well
    // after "a cada".
    EXPECT_EQ(ModuleCost::of(M::clipboard, false, false).label(), "Nada em repouso; acorda a cada cópia");
    EXPECT_EQ(ModuleCost::of(M::appBadge, false, false).label(), "Nada em repouso; acorda a cada selo novo");
    EXPECT_EQ(ModuleCost::of(M::messagesCode, false, false).label(), "Em repouso: a cada 5 s");
    EXPECT_EQ(ModuleCost::of(M::weather, false, false).label(), "Em repouso: a cada 30 min");
    EXPECT_EQ(ModuleCost::of(M::github, false, false).label(), "Em repouso: a cada 2 min");
    EXPECT_EQ(ModuleCost::of(M::bluetooth, false, false).label(), "Em repouso: a cada 2 min");
    EXPECT_EQ(ModuleCost::of(M::agents, false, true).label(), "Em repouso: a cada 1 min e escuta na rede local");
    EXPECT_EQ(ModuleCost::idle().label(), "Nada em repouso");

    struct Case {
        double seconds;
        const char* locale;
        const char* words;
    };
    // Minutes are used only for whole ones: 60 gives 1 min and 1800 gives 30 min, while 90 and 150
    // stay in seconds. The locale picks the decimal sign, so half a second is 0,5 s in pt_BR and
    // 0.5 s in en_US.
    const Case cases[] = {
        {10, "pt_BR", "10 s"},   {0.5, "pt_BR", "0,5 s"}, {0.5, "en_US", "0.5 s"},   {90, "pt_BR", "90 s"},
        {150, "pt_BR", "150 s"}, {60, "pt_BR", "1 min"},  {1800, "en_US", "30 min"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " " + c.locale);
        EXPECT_EQ(ModuleCost::duration(c.seconds, c.locale), c.words);
    }
}

TEST(ModuleTally, countsStoredSwitchesAndBuildsTheBulkSwitches)
{
    const auto modules = static_cast<int>(AppModules::rows.size());
    // Counted from the table of rows, so changing a default there needs no new number here.
    const auto onByDefault = static_cast<int>(
        std::count_if(AppModules::rows.begin(), AppModules::rows.end(), [](const auto& row) { return row.defaultOn; }));
    const MemoryPreferences fresh;
    EXPECT_EQ(ModuleTally::total, modules);
    EXPECT_EQ(ModuleTally::enabledCount(ModuleSet(fresh)), onByDefault);

    // A switch that is on counts even when the module it needs is off.
    const MemoryPreferences screenshotsWithoutTray(
        nlohmann::json{{"screenshotsEnabled", true}, {"module.tray", false}});
    // Screenshots adds one to the default count and tray takes one away, which leaves it
    // unchanged. If the missing tray also cancelled screenshots, the result would be one lower.
    EXPECT_EQ(ModuleTally::enabledCount(ModuleSet(screenshotsWithoutTray)), onByDefault);

    // Four modules are stored as off to show that switching all on is not a plain fill with true:
    // tray and timer are turned on, media and weather stay off.
    const MemoryPreferences someOff(nlohmann::json{
        {"module.media", false}, {"weatherEnabled", false}, {"module.tray", false}, {"module.timer", false}});
    const auto on = ModuleTally::allOn(ModuleSet(someOff));
    // The map has an entry for each module, also for those that stay off, so applying it covers
    // the whole set.
    ASSERT_EQ(static_cast<int>(on.size()), modules);
    EXPECT_FALSE(on.at(M::media));
    EXPECT_FALSE(on.at(M::weather));
    EXPECT_TRUE(on.at(M::tray));
    EXPECT_TRUE(on.at(M::timer));
    EXPECT_TRUE(on.at(M::clipboard)) << "a module already on stays on";
    EXPECT_FALSE(on.at(M::github)) << "one that needs a permission is never switched on";
    for (const M module : {M::shortcuts, M::ask, M::volumeHUD, M::battery}) EXPECT_TRUE(on.at(module));

    // Takes no module set, because switching all off needs no exceptions and no look at the
    // present state.
    const auto off = ModuleTally::allOff();
    ASSERT_EQ(static_cast<int>(off.size()), modules);
    for (const auto& [module, flag] : off) EXPECT_FALSE(flag);
}
