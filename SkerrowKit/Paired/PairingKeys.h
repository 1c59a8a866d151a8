#pragma once

#include "SkerrowKit/Paired/Bytes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Keys of session connections, and the code as the user types it.
namespace PairingKeys {

inline constexpr std::size_t codeLength = 6;
inline constexpr std::string_view connectionPrefix = "brimlet conn key: ";
inline constexpr std::string_view directionPrefix = "brimlet direction ";
/// The purpose of session connections, the only one in use.
inline constexpr std::string_view sessionPurpose = "session";

/// The key of one connection from the stored key and both sides' nonces.
Bytes connectionKey(const Bytes& base, const Bytes& ownerNonce, const Bytes& viewerNonce, std::string_view label);
/// The six ASCII digits left once every white space is removed; nothing for anything else.
std::optional<std::string> normalized(std::string_view text);

}  // namespace PairingKeys
}  // namespace skerrow
