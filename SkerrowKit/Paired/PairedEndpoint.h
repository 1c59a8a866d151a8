#pragma once

#include <cstdint>
#include <string>

namespace skerrow {

/// Where a host listens, as discovery resolved it: an address text, a port, and for a link-local IPv6
/// address the interface it was seen on.
struct PairedEndpoint {
    std::string address;
    std::uint16_t port = 0;
    std::uint32_t interfaceIndex = 0;
    bool operator==(const PairedEndpoint&) const = default;
};

}  // namespace skerrow
