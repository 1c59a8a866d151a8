#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace skerrow {

/// What the diagnostics report says about the running program.
namespace DiagnosticsCollector {

/// The program's short version; "dev" when the build has none.
std::string_view appVersion();

/// A one-line text about the island; the application fills it at launch. Its default says "unavailable".
inline std::function<std::string()> islandState = [] { return std::string("unavailable"); };

}  // namespace DiagnosticsCollector
}  // namespace skerrow
