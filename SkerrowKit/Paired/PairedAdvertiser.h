#pragma once

#include "SkerrowKit/Paired/DeviceIdentity.h"

#include <cstdint>

namespace skerrow {

/// Makes a listening host known on the local network, under its id with the TXT keys "id" and "n".
class PairedAdvertiser {
public:
    virtual ~PairedAdvertiser() = default;
    virtual void publish(const DeviceIdentity& identity, std::uint16_t port) = 0;
    virtual void withdraw() = 0;
};

}  // namespace skerrow
