#pragma once

#include <string>
#include <string_view>

namespace skerrow {

/// Builds signed for distribution keep their secrets apart from development builds, whose service names end in
/// ".dev" (the build switch BRIMLET_DISTRIBUTION stands for the signature).
namespace KeychainScope {

/// The service name for this build.
std::string service(std::string_view base);

}  // namespace KeychainScope
}  // namespace skerrow
