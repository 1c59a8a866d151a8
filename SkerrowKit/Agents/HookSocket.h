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

/// The most connections one hook socket reads at once under a descriptor limit: an eighth of it, at most 1,024
/// and at least 8. Held requests do not count: ordinary events are always read while requests wait.
std::size_t maxConnections(std::uint64_t descriptorLimit);

/// The most permission requests held at once; a newer one gets the empty reply at once, so its agent asks in its
/// terminal.
inline constexpr std::size_t maxHeld = 4096;

/// The descriptors a hook socket leaves free under a descriptor limit, for the rest of the app and its
/// libraries: a quarter of it, at least 16 and at most 256.
std::size_t descriptorReserve(std::uint64_t descriptorLimit);

/// Whether a held request may keep this descriptor: below the line where accepting starts to wait for the app,
/// so the reserve and as many again stay for the ordinary events.
bool mayHold(std::uint64_t descriptor, std::uint64_t descriptorLimit);

/// Whether a connection of the app's own that stays open for a while (a model's answer) may take this
/// descriptor: a reserve further below the held requests' line, so they keep that much room whatever else is open.
bool leavesRoomToHold(std::uint64_t descriptor, std::uint64_t descriptorLimit);

}  // namespace HookSocket

}  // namespace skerrow
