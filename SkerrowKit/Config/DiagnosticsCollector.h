#pragma once

#include <string>
#include <string_view>

namespace skerrow {

class Preferences;

/// What the diagnostics report says about the running program and the computer it runs on.
namespace DiagnosticsCollector {

/// The program's short version; "dev" when the build has none.
std::string_view appVersion();

/// The computer's hardware model as its firmware names it; empty when it cannot be read.
std::string machine();
/// The system's name and version with the kernel's release, one line.
std::string operatingSystem();

/// The report of this program: its version, the system, the machine, the module switches of `defaults` with
/// their default costs, the island's one-line state, the renderer and no log lines, masked for `home`.
std::string report(const Preferences& defaults, std::string_view islandState, std::string_view renderer,
                   std::string_view home);

}  // namespace DiagnosticsCollector
}  // namespace skerrow
