#pragma once

#include "SkerrowKit/Paired/Bytes.h"

#include <optional>

namespace skerrow {

/// The viewer's confirmation that the user typed the host's code.
struct PairConfirm {
    Bytes mac;

    Bytes encoded() const;
    static std::optional<PairConfirm> decode(const Bytes& payload);
};

}  // namespace skerrow
