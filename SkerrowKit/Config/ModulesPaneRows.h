#pragma once

#include "SkerrowKit/Island/AppModule.h"
#include "SkerrowKit/Island/ModuleSet.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// One group of the settings page of the modules, with its own row order.
struct ModulesPaneGroup {
    std::string_view header;
    std::vector<AppModule> modules;
    /// Empty when the group has none.
    std::string_view footer;
};

/// What the settings page of the modules shows: its groups, each row's lines, and what a search leaves.
namespace ModulesPaneRows {

const std::array<ModulesPaneGroup, 4>& groups();
/// The page's own search words: a search by one of them shows every module.
const std::array<std::string_view, 7>& searchWords();

/// The row's second line: what the module needs that is off, else its description.
std::string secondLine(AppModule module, const ModuleSet& modules);
/// The row's cost line at rest.
std::string costLine(AppModule module, bool codexSessions, bool pairedSharing);
/// The modules of `list` a search leaves, in list order: all of them for an empty search or one of the page's
/// words, else those whose title, description or cost line holds the text (case and accents aside).
std::vector<AppModule> visible(const std::vector<AppModule>& list, std::string_view query, bool codexSessions,
                               bool pairedSharing);

}  // namespace ModulesPaneRows
}  // namespace skerrow
