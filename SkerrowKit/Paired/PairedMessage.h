#pragma once

#include "SkerrowKit/Paired/Bytes.h"
#include "SkerrowKit/Paired/RemoteSessionDTO.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace skerrow {

/// One snapshot of the host's sessions, always sent sealed.
struct PairedMessage {
    std::int64_t v = 2;
    std::vector<RemoteSessionDTO> sessions;

    PairedMessage() = default;
    explicit PairedMessage(std::vector<RemoteSessionDTO> sessions) : sessions(std::move(sessions)) {}

    Bytes encoded() const;
    static std::optional<PairedMessage> decode(const Bytes& payload);
};

}  // namespace skerrow
