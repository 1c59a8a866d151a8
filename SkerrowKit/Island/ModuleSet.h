#pragma once

#include "SkerrowKit/Island/AppModule.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace skerrow {

class Preferences;

/// Which modules are switched on, and what follows from it: a module runs only with its dependencies on.
struct ModuleSet {
    using Lookup = std::function<std::optional<nlohmann::json>(std::string_view key)>;

    std::map<AppModule, bool> flags;

    /// One entry per module: the stored value under its key when that is a Bool, else the module's default.
    explicit ModuleSet(const Lookup& lookup);
    explicit ModuleSet(const Preferences& defaults);

    /// The switch as stored; the default for a module without an entry.
    bool flag(AppModule module) const;
    /// Switched on, and every dependency too.
    bool isEnabled(AppModule module) const;
    /// The dependencies, direct or further down, that are switched off, in ascending raw-name order.
    std::vector<AppModule> missing(AppModule module) const;
    /// The pages of the modules that are not enabled.
    std::set<IslandTab> unavailableTabs() const;
    /// False when a module that feeds the widget is not enabled; widgets no module feeds are always allowed.
    bool allows(HomeWidget widget) const;

    /// Stores each flag as a Bool under its module's key, in one batch.
    static void write(const std::map<AppModule, bool>& flags, Preferences& defaults);
    static void write(bool on, AppModule module, Preferences& defaults);

    bool operator==(const ModuleSet&) const = default;
};

}  // namespace skerrow
