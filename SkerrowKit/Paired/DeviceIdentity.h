#pragma once

#include <string>

namespace skerrow {

/// This machine's pairing id (a UUID string) and name, as the hellos and the advertisement carry them.
struct DeviceIdentity {
    std::string id;
    std::string name;
    bool operator==(const DeviceIdentity&) const = default;
};

}  // namespace skerrow
