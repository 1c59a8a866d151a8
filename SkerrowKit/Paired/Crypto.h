#pragma once

#include "SkerrowKit/Paired/Bytes.h"

#include <cstddef>
#include <optional>
#include <stdexcept>

namespace skerrow {

/// The primitives of pairing over OpenSSL 3: SHA-256, HMAC-SHA256, HKDF-SHA256 (RFC 5869), ChaCha20-Poly1305
/// (RFC 8439) with 12-byte nonces and 16-byte tags, and the system's secure random source.
namespace Crypto {

/// A failure of the library itself: a refused key, an allocation, the random source. Never a wrong tag, which
/// `open` reports as nothing.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t tagLength = 16;
inline constexpr std::size_t nonceLength = 12;

Bytes sha256(const Bytes& data);
Bytes hmacSha256(const Bytes& key, const Bytes& message);
Bytes hkdfSha256(const Bytes& inputKey, const Bytes& salt, const Bytes& info, std::size_t length);
/// Ciphertext followed by the tag.
Bytes seal(const Bytes& key, const Bytes& nonce, const Bytes& aad, const Bytes& plaintext);
/// The plaintext, or nothing when the key, nonce, data or tag do not authenticate.
std::optional<Bytes> open(const Bytes& key, const Bytes& nonce, const Bytes& aad, const Bytes& ciphertextAndTag);
/// Same length and same bytes, in time that does not depend on where they differ.
bool constantTimeEqual(const Bytes& a, const Bytes& b);
/// Bytes from the system's secure random source; throws when it cannot give them (there is no weaker fallback).
Bytes randomBytes(std::size_t count);

}  // namespace Crypto
}  // namespace skerrow
