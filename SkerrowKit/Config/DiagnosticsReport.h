#pragma once

#include "SkerrowKit/Config/ModuleCost.h"
#include "SkerrowKit/Island/AppModule.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

class Preferences;
struct ModuleSet;

/// The plain English text the user pastes into a problem report: versions, machine, island, modules with their
/// idle cost and a log tail. Home folders and temporary folders never leave it unmasked.
namespace DiagnosticsReport {

inline constexpr std::size_t maxLogLines = 20;

using CostOf = std::function<ModuleCost(AppModule)>;

/// The costs with the two preferences that change them read from `defaults` (false when absent).
CostOf defaultCost(const Preferences& defaults);

/// The lines joined with line feeds, without one after the last, masked. `cost` is asked only for modules
/// that are on; `renderer` says how the windows draw and why.
std::string text(std::string_view appVersion, std::string_view system, std::string_view machine,
                 const ModuleSet& modules, const CostOf& cost, std::string_view islandState, std::string_view renderer,
                 const std::vector<std::string>& logLines, std::string_view home);

/// The text with `home` (one final "/" dropped) and every other user's home shown as "~", and temporary folders
/// as "<tmp>".
std::string masked(std::string_view text, std::string_view home);

/// "polls every 10 s", "polls every 60 s + local network", "idle".
std::string costText(const ModuleCost& cost);

}  // namespace DiagnosticsReport
}  // namespace skerrow
