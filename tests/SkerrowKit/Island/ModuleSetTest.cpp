/*
 * Checks how stored preferences decide which modules are on, and which tabs and home widgets go
 * away with a module that is off. Two answers are kept apart throughout: the flag is a module's
 * own switch, while being enabled also requires the modules it depends on. The tests go from key
 * names through defaults and dependencies to writing switches back and reading them again.
 */
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Island/AppModuleRow.h"
#include "SkerrowKit/Support/Preferences.h"

#include <gtest/gtest.h>

using namespace skerrow;
using nlohmann::json;
using M = AppModule;

namespace {
// Asks isEnabled rather than flag, so a module that is off only through a dependency is included.
std::set<AppModule> offModules(const ModuleSet& set)
{
    std::set<AppModule> off;
    for (const auto module : AppModules::allCases) {
        if (!set.isEnabled(module)) off.insert(module);
    }
    return off;
}
}  // namespace

TEST(AppModule, rawValuesAndKeys)
{
    for (const auto module : AppModules::allCases)
        EXPECT_EQ(AppModules::fromRawValue(AppModules::rawValue(module)), module);
    // The raw value is the bare name, matched with its exact case. The storage key is a separate
    // text and is not accepted in its place.
    EXPECT_EQ(AppModules::fromRawValue("privacyIndicator"), M::privacyIndicator);
    EXPECT_EQ(AppModules::fromRawValue("module.privacyIndicator"), std::nullopt);
    EXPECT_EQ(AppModules::fromRawValue("Media"), std::nullopt);

    EXPECT_EQ(AppModules::storageKey(M::media), "module.media");
    EXPECT_EQ(AppModules::storageKey(M::privacyIndicator), "module.privacyIndicator");
    // These keys do not follow the "module." pattern, so a key has to come from storageKey and
    // cannot be built from the raw value.
    EXPECT_EQ(AppModules::storageKey(M::ask), "askIslandEnabled");
    EXPECT_EQ(AppModules::storageKey(M::volumeHUD), "volumeHUDEnabled");
    EXPECT_EQ(AppModules::storageKey(M::screenshots), "screenshotsEnabled");
    std::set<std::string> keys;
    for (const auto module : AppModules::allCases) keys.insert(AppModules::storageKey(module));
    // Equal sizes mean that no two modules share a key; a shared one would make two switches move
    // together.
    EXPECT_EQ(keys.size(), AppModules::allCases.size());
    EXPECT_EQ(AppModules::title(M::ask), "Pergunte à ilha");
}

TEST(ModuleSet, emptyPreferencesLeaveExactlyTheOptInModulesOff)
{
    const MemoryPreferences empty;
    const ModuleSet set(empty);
    // The expected set is read from the rows, so a new row needs no edit here. A default-on module
    // that depended on an opt-in one would break the comparison below, since it would count as
    // off.
    std::set<AppModule> optIn;
    for (const auto& row : AppModules::rows) {
        if (!row.defaultOn) optIn.insert(row.module);
    }
    EXPECT_EQ(set.flags.size(), AppModules::rows.size());
    EXPECT_EQ(offModules(set), optIn);
    EXPECT_TRUE(optIn.count(M::bluetooth) && optIn.count(M::github)) << "the opt-in modules stay off";
    // The opt-in modules being off takes away no tab and no widget.
    EXPECT_TRUE(set.unavailableTabs().empty());
    for (const auto widget : HomeWidgetInfo::allCases) EXPECT_TRUE(set.allows(widget));
}

TEST(ModuleSet, onlyBoolsCount)
{
    // A value of another type is treated as if nothing were stored, so the row's default applies:
    // media stays on with "false", bluetooth stays off with "true".
    const MemoryPreferences preferences(json{
        {"module.media", "false"},  // a text: default on
        {"bluetoothEnabled", "true"},  // a text: default off
        {"weatherEnabled", 1},  // a number: default off
        {"module.timer", false},
        {"module.github", true},
        {"module.bluetooth", true},  // not the bluetooth module's key
    });
    const ModuleSet set(preferences);
    EXPECT_TRUE(set.flag(M::media));
    EXPECT_FALSE(set.flag(M::bluetooth));
    EXPECT_FALSE(set.flag(M::weather));
    EXPECT_FALSE(set.flag(M::timer));
    // GitHub needs agents, which has no entry here and is on by default.
    EXPECT_TRUE(set.isEnabled(M::github));
    EXPECT_EQ(set.unavailableTabs(), std::set<IslandTab>{IslandTab::timer});
}

TEST(ModuleSet, dependenciesDecideWhatIsEnabled)
{
    {
        SCOPED_TRACE("tray off");
        const ModuleSet set(MemoryPreferences(json{{"module.tray", false}, {"screenshotsEnabled", true}}));
        // The user's own choice survives while the dependency is off; only isEnabled changes, and
        // missing names the module to turn on.
        EXPECT_TRUE(set.flag(M::screenshots));
        EXPECT_FALSE(set.isEnabled(M::screenshots));
        EXPECT_EQ(set.missing(M::screenshots), std::vector<AppModule>{M::tray});
        EXPECT_EQ(set.unavailableTabs(), std::set<IslandTab>{IslandTab::tray});
    }
    {
        SCOPED_TRACE("agents off");
        const ModuleSet set(MemoryPreferences(json{{"module.agents", false}, {"module.github", true}}));
        EXPECT_FALSE(set.isEnabled(M::github));
        EXPECT_EQ(set.missing(M::github), std::vector<AppModule>{M::agents});
        EXPECT_EQ(set.unavailableTabs(), std::set<IslandTab>{IslandTab::sessions});
        EXPECT_FALSE(set.allows(HomeWidget::agents));
        EXPECT_TRUE(set.allows(HomeWidget::music));
    }
    {
        SCOPED_TRACE("calendar off");
        const ModuleSet set(MemoryPreferences(json{{"module.calendar", false}}));
        // Turning the calendar off removes no tab, but it does remove the three widgets checked
        // below.
        EXPECT_TRUE(set.unavailableTabs().empty());
        for (const auto widget : {HomeWidget::calendar, HomeWidget::reminders, HomeWidget::daySummary}) {
            EXPECT_FALSE(set.allows(widget));
        }
        EXPECT_TRUE(set.allows(HomeWidget::mirror));
        EXPECT_TRUE(set.allows(HomeWidget::weather));
    }
    {
        SCOPED_TRACE("a dependency that is on");
        const ModuleSet set(MemoryPreferences(json{{"screenshotsEnabled", true}}));
        EXPECT_TRUE(set.missing(M::screenshots).empty());
        EXPECT_TRUE(set.isEnabled(M::screenshots));
    }
}

TEST(ModuleSet, aSetWithoutAnEntryUsesTheDefault)
{
    // Both entries are erased after construction, so flag has nothing to read and must fall back
    // to the default: on for the tray, off for the weather.
    ModuleSet set(ModuleSet::Lookup{});
    set.flags.erase(M::tray);
    set.flags.erase(M::weather);
    EXPECT_TRUE(set.flag(M::tray));
    EXPECT_FALSE(set.flag(M::weather));
}

TEST(ModuleSet, writeStoresBoolsUnderEachKeyInOneNotification)
{
    MemoryPreferences preferences;
    int notifications = 0;
    // The callback counts batches, not keys: three modules written in one call must reach
    // observers once.
    preferences.observe([&](const std::vector<std::string>&) { ++notifications; });
    ModuleSet::write({{M::ask, false}, {M::weather, true}, {M::media, false}}, preferences);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(preferences.object("askIslandEnabled"), json(false));
    EXPECT_EQ(preferences.object("weatherEnabled"), json(true));
    EXPECT_EQ(preferences.object("module.media"), json(false));

    // The single-module form takes the value first. It replaces the false stored for media above,
    // while the other two entries must stay as they were.
    ModuleSet::write(true, M::media, preferences);
    const ModuleSet set(preferences);
    EXPECT_TRUE(set.isEnabled(M::media));
    EXPECT_FALSE(set.isEnabled(M::ask));
    EXPECT_TRUE(set.isEnabled(M::weather));
}
