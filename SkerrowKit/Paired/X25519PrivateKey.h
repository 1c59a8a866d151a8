#pragma once

#include "SkerrowKit/Paired/Bytes.h"

#include <memory>

struct evp_pkey_st;

namespace skerrow {

/// A one-time X25519 key of one pairing run (RFC 7748).
class X25519PrivateKey {
public:
    /// A fresh key from the secure random source.
    static X25519PrivateKey generate();
    /// A key from its 32 raw bytes (known-answer tests); throws `Crypto::Error` for another length.
    static X25519PrivateKey fromRaw(const Bytes& raw);

    /// The 32 raw bytes of the public key.
    Bytes publicKey() const;
    /// The shared secret with a peer's raw public key; throws `Crypto::Error` for a malformed or low-order key.
    Bytes sharedSecret(const Bytes& peerPublic) const;

private:
    explicit X25519PrivateKey(std::shared_ptr<evp_pkey_st> key) : m_key(std::move(key)) {}
    std::shared_ptr<evp_pkey_st> m_key;
};

}  // namespace skerrow
