#pragma once

#include "SkerrowKit/Paired/Bytes.h"

#include <optional>

namespace skerrow {

/// The viewer's ephemeral public key and nonce, revealed after the host answered its commitment.
struct PairReveal {
    Bytes pub;
    Bytes nonce;

    Bytes encoded() const;
    static std::optional<PairReveal> decode(const Bytes& payload);
};

}  // namespace skerrow
