/*
 * Reads one switch per module from the preferences and derives which modules run, which pages are
 * unavailable and which widgets are allowed. The derived answers go through isEnabled, which walks
 * the dependencies anew on each call, so a changed flag counts at once. Writing reaches the
 * preferences only and leaves existing sets as they were.
 */
#include "SkerrowKit/Island/ModuleSet.h"

#include "SkerrowKit/Support/Preferences.h"

#include <algorithm>

namespace skerrow {

ModuleSet::ModuleSet(const Lookup& lookup)
{
    for (const auto module : AppModules::allCases) {
        // An empty lookup is accepted and leaves every module at its default. A stored number such
        // as 1 is not a JSON boolean, so it falls back as well.
        const auto stored = lookup ? lookup(AppModules::storageKey(module)) : std::nullopt;
        flags[module] = stored && stored->is_boolean() ? stored->get<bool>() : AppModules::defaultOn(module);
    }
}

ModuleSet::ModuleSet(const Preferences& defaults)
    : ModuleSet([&defaults](std::string_view key) { return defaults.object(key); })
{
}

bool ModuleSet::flag(AppModule module) const
{
    const auto found = flags.find(module);
    return found == flags.end() ? AppModules::defaultOn(module) : found->second;
}

bool ModuleSet::isEnabled(AppModule module) const { return flag(module) && missing(module).empty(); }

std::vector<AppModule> ModuleSet::missing(AppModule module) const
{
    // Starting with the module itself in the visited set ends any dependency cycle and keeps the
    // module out of its own result.
    std::set<AppModule> visited = {module};
    std::vector<AppModule> stack = AppModules::dependencies(module);
    std::vector<AppModule> result;
    while (!stack.empty()) {
        const AppModule dependency = stack.back();
        stack.pop_back();
        if (!visited.insert(dependency).second) continue;
        if (!flag(dependency)) result.push_back(dependency);
        // The walk continues below a dependency that is off, so the result names everything that
        // has to be switched on, not just the first obstacle.
        for (const auto further : AppModules::dependencies(dependency)) stack.push_back(further);
    }
    std::sort(result.begin(), result.end(),
              [](AppModule a, AppModule b) { return AppModules::rawValue(a) < AppModules::rawValue(b); });
    return result;
}

std::set<IslandTab> ModuleSet::unavailableTabs() const
{
    std::set<IslandTab> tabs;
    for (const auto module : AppModules::allCases) {
        if (isEnabled(module)) continue;
        if (const auto tab = AppModules::tab(module)) tabs.insert(*tab);
    }
    return tabs;
}

bool ModuleSet::allows(HomeWidget widget) const
{
    for (const auto module : AppModules::allCases) {
        const auto fed = AppModules::widgets(module);
        // One disabled feeder is enough to refuse the widget, even when another module that feeds
        // it is enabled.
        if (std::find(fed.begin(), fed.end(), widget) != fed.end() && !isEnabled(module)) return false;
    }
    return true;
}

void ModuleSet::write(const std::map<AppModule, bool>& flags, Preferences& defaults)
{
    PreferenceBatch batch;
    for (const auto& [module, on] : flags) batch[AppModules::storageKey(module)] = nlohmann::json(on);
    defaults.apply(batch);
}

void ModuleSet::write(bool on, AppModule module, Preferences& defaults) { write({{module, on}}, defaults); }

}  // namespace skerrow
