#pragma once

#include <optional>
#include <string>

namespace skerrow {

/// Where the session bus is looked for. Without an address in the environment libdbus and GDBus fall back to
/// autolaunching `dbus-launch`, once for every connection the app and its libraries open: each a process
/// started while the main thread waits, and on a desktop without a session bus each fails the same way.
namespace SessionBusAddress {

/// The address to use: the one given, else the session's own socket in the runtime folder (the user's
/// /run/user/<uid> when no folder is given), which fails at once where there is no bus.
std::string choose(const std::optional<std::string>& given, const std::optional<std::string>& runtimeFolder,
                   unsigned uid);

/// Puts the chosen address in the environment, before anything connects.
void pin();

}  // namespace SessionBusAddress

}  // namespace skerrow
