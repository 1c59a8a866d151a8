#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Before it loads any plugin, OpenCode installs its plugin package into its configuration folder unless a
/// "node_modules" is there and the "package-lock.json" beside it lists the package as the folder's own dependency
/// (offline that holds up its start for more than a minute). Our plugin needs no package: the lock it reads,
/// worked out here. Pure; any thread.
namespace OpenCodePackageLock {

inline constexpr std::string_view fileName = "package-lock.json";
inline constexpr std::string_view package = "@opencode-ai/plugin";
/// The lock of a folder that has none.
inline constexpr std::string_view ofItsOwn =
    "{\"lockfileVersion\":3,\"packages\":{\"\":{\"dependencies\":{\"@opencode-ai/plugin\":\"*\"}}}}\n";

/// Whether OpenCode reads the lock as holding its package: it is JSON whose root package lists it among any of
/// its dependencies.
bool listsPackage(std::string_view lock);
/// The lock as it reads with the package among its root package's dependencies, all else kept; `ofItsOwn` for a
/// missing lock or one that is no JSON object.
std::string listingPackage(const std::optional<std::string>& lock);

}  // namespace OpenCodePackageLock
}  // namespace skerrow
