/*
 * Derives the hook socket's path from the data folder and its connection and descriptor limits
 * from the process's descriptor limit.
 */
#include "SkerrowKit/Agents/HookSocket.h"

#include <algorithm>

namespace skerrow::HookSocket {

std::string directory(const UserFolders& home) { return home.dataFolder(); }

std::string path(const UserFolders& home) { return directory(home) + "/hook.sock"; }

std::size_t maxConnections(std::uint64_t descriptorLimit)
{
    // A limit of 1024 allows 128 connections.
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(descriptorLimit / 8, 8, 1024));
}

std::size_t descriptorReserve(std::uint64_t descriptorLimit)
{
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(descriptorLimit / 4, 16, 256));
}

bool mayHold(std::uint64_t descriptor, std::uint64_t descriptorLimit)
{
    // With a limit of 1024 the reserve is 256, so descriptors up to 511 may be held, and
    // leavesRoomToHold() stops at 255.
    return descriptor + 2 * descriptorReserve(descriptorLimit) < descriptorLimit;
}

bool leavesRoomToHold(std::uint64_t descriptor, std::uint64_t descriptorLimit)
{
    return descriptor + 3 * descriptorReserve(descriptorLimit) < descriptorLimit;
}

}  // namespace skerrow::HookSocket
