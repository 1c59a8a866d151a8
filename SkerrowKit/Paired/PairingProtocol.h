#pragma once

#include "SkerrowKit/Paired/Bytes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

class X25519PrivateKey;

/// The pairing exchange: an X25519 agreement bound to a transcript of everything both sides said, a code the
/// user compares, confirmations under the agreed key, and the new long-term key wrapped for the viewer.
namespace PairingProtocol {

inline constexpr std::size_t nonceLength = 32;

/// These values travel between copies of this program: changing one breaks pairing between versions.
inline constexpr std::string_view pairingLabel = "brimlet pairing 2";
inline constexpr std::string_view codeLabel = "pin";
inline constexpr std::string_view viewerConfirmLabel = "viewer confirm";
inline constexpr std::string_view hostConfirmLabel = "host confirm";

struct Transcript {
    std::string viewerID;
    std::string hostID;
    Bytes commit;
    Bytes hostPub;
    Bytes hostNonce;
    Bytes viewerPub;
    Bytes viewerNonce;

    /// The pairing label, then each field as a 4-byte big-endian length and its bytes.
    Bytes bytes() const;
    bool operator==(const Transcript&) const = default;
};

struct Derived {
    /// The pairing key of this run (32 bytes).
    Bytes key;
    /// Six decimal digits.
    std::string code;
};

Bytes commitment(const Bytes& pub, const Bytes& nonce);
/// Throws `WireError::badMAC` for a commitment that does not match or nonces that are not 32 bytes, and
/// `Crypto::Error` for a key the agreement refuses.
Derived derive(const X25519PrivateKey& own, const Bytes& peerPub, const Transcript& transcript);
Bytes confirm(const Bytes& key, std::string_view label, const Transcript& transcript);
bool checkConfirm(const Bytes& mac, const Bytes& key, std::string_view label, const Transcript& transcript);
/// The typed text, normalised, against the expected code, compared over the whole length.
bool codesMatch(std::string_view typed, std::string_view expected);
/// Nonce, ciphertext and tag; the nonce is fresh unless one is given (known-answer tests).
Bytes wrap(const Bytes& secret, const Bytes& key, const Transcript& transcript,
           const std::optional<Bytes>& nonce = std::nullopt);
/// Throws `WireError::badMAC` on any failure.
Bytes unwrap(const Bytes& sealed, const Bytes& key, const Transcript& transcript);

}  // namespace PairingProtocol
}  // namespace skerrow
