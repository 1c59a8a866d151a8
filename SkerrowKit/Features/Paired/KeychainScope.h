#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Keychain service names: a build not signed for distribution keeps its items apart under a ".dev" name.
namespace KeychainScope {

/// `base` unchanged when the signer's name begins with "Developer ID Application:", else `base` + ".dev".
std::string service(std::string_view base, const std::optional<std::string>& signer);

}  // namespace KeychainScope
}  // namespace skerrow
