#pragma once

#include "Skerrow/Features/Shortcuts/ShortcutsService.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The two modal panels of the add menu, each run to its end before it returns.
namespace ShortcutDialogs {

/// Where the open panel starts: the installed applications.
inline constexpr const char* applicationsFolder = "/usr/share/applications";

/// Apps, folders and files, several at once; none when cancelled.
std::vector<std::string> chooseFiles(const std::string& start);
/// An address and an optional name; nothing when cancelled.
std::optional<ShortcutsService::AddressAnswer> askAddress();

}  // namespace ShortcutDialogs
}  // namespace skerrow
