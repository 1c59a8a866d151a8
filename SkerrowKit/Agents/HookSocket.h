#pragma once

#include "SkerrowKit/Support/UserFolders.h"

#include <cstdint>
#include <string>

namespace skerrow {

/// Where the hook helper reaches the running app, and how large one message may be. The folder is the app's
/// data folder, which every other file of ours is derived from as well.
namespace HookSocket {

/// The largest hook message in bytes.
inline constexpr std::int64_t maxMessage = 1048576;

/// The folder of the hook sockets: the data folder of these user folders. Pure; creates nothing.
std::string directory(const UserFolders& home);

/// `directory(home)` plus "hook.sock", the socket the hook helper connects to. Pure.
std::string path(const UserFolders& home);

}  // namespace HookSocket

}  // namespace skerrow
