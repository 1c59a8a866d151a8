/*
 * Checks the module groups, row texts and search of a settings page, then the list of apps whose
 * notifications are mirrored. The page functions get their state as arguments, a ModuleSet or
 * flags, so each expectation rests on the values passed in. The mirror test feeds stored JSON to
 * allowedApps and hands the result on to switched, which returns a new list.
 */
#include "SkerrowKit/Config/ModulesPaneRows.h"
#include "SkerrowKit/Features/Notifications/NotificationMirror.h"
#include "SkerrowKit/Island/AppModuleRow.h"
#include "SkerrowKit/Support/Preferences.h"

#include <gtest/gtest.h>

#include <set>

using namespace skerrow;
using M = AppModule;

TEST(ModulesPaneRows, theFourGroupsHoldEveryModuleOnce)
{
    // A multiset keeps duplicates, so a module placed in two groups shows up as a count of 2; a
    // set would hide it.
    std::multiset<AppModule> seen;
    for (const ModulesPaneGroup& group : ModulesPaneRows::groups())
        seen.insert(group.modules.begin(), group.modules.end());
    EXPECT_EQ(seen.size(), AppModules::allCases.size());
    for (const AppModule module : AppModules::allCases)
        EXPECT_EQ(seen.count(module), 1u) << AppModules::rawValue(module);
    EXPECT_EQ(ModulesPaneRows::groups()[1].modules.back(), M::github) << "the group's own order, not the cases'";
}

TEST(ModulesPaneRows, theSecondLineNamesWhatIsOffEvenWhileTheModuleIsOff)
{
    MemoryPreferences prefs(
        nlohmann::json{{"module.tray", false}, {"screenshotsEnabled", false}, {"module.agents", false}});
    const ModuleSet modules(prefs);
    // Both modules are off here, yet the line names the tray, the one that screenshots needs. The
    // tray is off too but waits for no other module, so it keeps its description.
    EXPECT_EQ(ModulesPaneRows::secondLine(M::screenshots, modules), "Precisa de Bandeja ligado.");
    EXPECT_EQ(ModulesPaneRows::secondLine(M::github, modules), "Precisa de Agentes ligado.");
    EXPECT_EQ(ModulesPaneRows::secondLine(M::tray, modules), "Arquivos guardados por referência");
}

TEST(ModulesPaneRows, theCostLineFollowsThePairedSharing)
{
    EXPECT_EQ(ModulesPaneRows::costLine(M::agents, false, false), "Em repouso: a cada 1 min");
    EXPECT_EQ(ModulesPaneRows::costLine(M::agents, false, true), "Em repouso: a cada 1 min e escuta na rede local");
    EXPECT_EQ(ModulesPaneRows::costLine(M::clipboard, false, false), "Nada em repouso; acorda a cada cópia");
    EXPECT_EQ(ModulesPaneRows::costLine(M::tray, false, false), "Nada em repouso");
}

TEST(ModulesPaneRows, aSearchLeavesTheModulesThatHoldIt)
{
    const auto& groups = ModulesPaneRows::groups();
    struct Case {
        const char* query;
        std::size_t group;
        std::vector<AppModule> shown;
        bool paired = false;
    };
    // A blank query, or one that hits the page's own words, returns the whole group; otherwise the
    // title, description and cost line are searched. "rede local" finds agents just when paired is
    // true, because the cost line mentions the network only then.
    const Case cases[] = {
        {"", 0, groups[0].modules},
        {"   \t", 1, groups[1].modules},
        {"notifica", 0, groups[0].modules, false},  // one of the page's words shows everything
        {"MODULOS", 1, groups[1].modules},
        {"Clipboard", 0, {M::clipboard}},
        {"Clipboard", 1, {}},
        {"selo", 1, {M::appBadge}},
        {"  spotify ", 0, {M::media}},  // the description
        {"rede local", 0, {}},
        {"rede local", 0, {M::agents}, true},  // the cost line
        {"30 min", 1, {M::weather}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(ModulesPaneRows::visible(groups[c.group].modules, c.query, false, c.paired), c.shown);
    }
}

TEST(NotificationMirror, theAppsAreStoredInTheOrderTheyWereSwitchedOn)
{
    const auto all = NotificationMirror::allowedApps(std::nullopt);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all.front(), "com.hnc.Discord");
    EXPECT_EQ(NotificationMirror::allowedApps(nlohmann::json("x")), all) << "not an array: the default";
    EXPECT_TRUE(NotificationMirror::allowedApps(nlohmann::json::array()).empty()) << "an empty list mirrors nothing";
    EXPECT_EQ(NotificationMirror::allowedApps(nlohmann::json{"a", 3, "b"}), all) << "not all texts: the default";

    // Switching off removes the first app and switching on appends it, so it moves from front to
    // back while the size returns to 5.
    auto apps = NotificationMirror::switched(all, "com.hnc.Discord", false);
    apps = NotificationMirror::switched(apps, "com.hnc.Discord", true);
    EXPECT_EQ(apps.back(), "com.hnc.Discord");
    EXPECT_EQ(apps.size(), 5u);
    // Switching off removes each copy of a name, not just the first: x, y, x becomes y.
    EXPECT_EQ(NotificationMirror::switched({"x", "y", "x"}, "x", false), (std::vector<std::string>{"y"}));
}
