#pragma once

#include "SkerrowKit/Paired/Bytes.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace skerrow {

/// The constants of the pairing protocol and its framing: a 4-byte big-endian length, then the payload.
namespace PairedWire {

inline constexpr int version = 2;
inline constexpr std::size_t maxFrame = 32768;
inline constexpr std::size_t maxSessions = 40;
/// Characters (grapheme clusters) of names.
inline constexpr std::size_t maxText = 80;
/// Seconds after which a received snapshot no longer counts.
inline constexpr double expiry = 30;
/// Seconds between the host's unconditional pushes.
inline constexpr double heartbeat = 10;
inline constexpr std::string_view serviceType = "_brimlet._tcp";
/// The most bytes read from a socket at once.
inline constexpr std::size_t maxChunk = 16384;

/// The framed payload; throws `WireError::oversized` past `maxFrame`.
Bytes frame(const Bytes& payload);
/// The text's first `maxText` characters; a text of no more bytes than that is whole without counting.
std::string cut(std::string_view text);
/// Bytes from the system's secure random source, for nonces and new keys.
Bytes randomBytes(std::size_t count);

}  // namespace PairedWire
}  // namespace skerrow
