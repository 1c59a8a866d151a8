#pragma once

#include <string>

namespace skerrow {

class Preferences;

/// The About pane's copy action: the diagnostics report replaces whatever the clipboard held, as plain text.
/// Nothing is sent anywhere.
void copyDiagnosticsReport(const Preferences& defaults, const std::string& islandState, const std::string& renderer,
                           const std::string& home);

}  // namespace skerrow
