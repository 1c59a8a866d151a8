#pragma once

#include <string>
#include <string_view>

namespace skerrow {

/// Which peer addresses count as the local network: private and link-local IPv4, loopback, link-local and
/// unique-local IPv6, IPv4-mapped forms of those.
namespace LocalNetwork {

bool isLocal(std::string_view address);

/// The machine a peer address stands for, as one text for all its forms: every loopback address (any of 127/8,
/// ::1, their IPv4-mapped forms) is this machine, "loopback", shared by every local program whatever source
/// address it binds; an IPv4-mapped address is its IPv4 one; any other is the address itself, lower-cased,
/// without its zone.
std::string origin(std::string_view address);

}  // namespace LocalNetwork
}  // namespace skerrow
