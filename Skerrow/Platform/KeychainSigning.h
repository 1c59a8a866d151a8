#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The identity that signed the running program, from which the keychain users choose their service names.
namespace KeychainSigning {

/// Linux programs carry no code signature: always nothing.
std::optional<std::string> signer();

/// The keychain service name to use for `base`: the plain name in a distribution build, else the ".dev" name
/// that keeps a development copy's items apart.
std::string service(std::string_view base);

}  // namespace KeychainSigning
}  // namespace skerrow
