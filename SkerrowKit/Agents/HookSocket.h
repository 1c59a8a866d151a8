#pragma once

#include "SkerrowKit/Support/UserFolders.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace skerrow {

/// Where the hook helper reaches the running app, how large one message may be and how long the app reads it.
/// The folder is the app's data folder, which every other file of ours is derived from as well.
namespace HookSocket {

/// The largest hook message in bytes.
inline constexpr std::int64_t maxMessage = 1048576;
/// A connection silent for this long while its message is read is given up.
inline constexpr std::chrono::milliseconds idleLimit{1000};
/// The whole message must arrive within this once the connection is taken; the helper waits no longer for the
/// app to take an ordinary event.
inline constexpr std::chrono::milliseconds readDeadline{2000};

/// The folder of the hook sockets: the data folder of these user folders. Pure; creates nothing.
std::string directory(const UserFolders& home);

/// `directory(home)` plus "hook.sock", the socket the hook helper connects to. Pure.
std::string path(const UserFolders& home);

/// The most connections one hook socket keeps open at once under a descriptor limit: an eighth of it, at most
/// 1,024 and at least 8, so that waiting requests never starve the rest of the app of descriptors.
std::size_t maxConnections(std::uint64_t descriptorLimit);

}  // namespace HookSocket

}  // namespace skerrow
