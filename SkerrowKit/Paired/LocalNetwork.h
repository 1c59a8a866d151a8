#pragma once

#include <string_view>

namespace skerrow {

/// Which peer addresses count as the local network: private and link-local IPv4, loopback, link-local and
/// unique-local IPv6, IPv4-mapped forms of those.
namespace LocalNetwork {

bool isLocal(std::string_view address);

}  // namespace LocalNetwork
}  // namespace skerrow
