#pragma once

#include <cstdint>

namespace skerrow {

/// The process's limit on open descriptors. The usual soft limit of 1,024 is close to what the held hook
/// connections and the rest of the app may need together; the hard limit is far higher.
namespace DescriptorLimit {

/// The soft limit asked for at start, or the hard limit when that is lower.
inline constexpr std::uint64_t wanted = 8192;

/// Raises the soft limit to `wanted` (never lowers it, never past the hard limit); returns the soft limit in
/// force afterwards.
std::uint64_t raise();

/// The soft limit in force; 1,024 when it cannot be read or there is none.
std::uint64_t current();

/// The descriptor the next one opened would take: the lowest one free.
std::uint64_t lowestFree();

}  // namespace DescriptorLimit

}  // namespace skerrow
