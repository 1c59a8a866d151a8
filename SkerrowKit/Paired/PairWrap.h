#pragma once

#include "SkerrowKit/Paired/Bytes.h"

#include <optional>

namespace skerrow {

/// The host's last pairing message: the new long-term key sealed for the viewer, and the host's confirmation.
struct PairWrap {
    Bytes wrap;
    Bytes mac;

    Bytes encoded() const;
    static std::optional<PairWrap> decode(const Bytes& payload);
};

}  // namespace skerrow
