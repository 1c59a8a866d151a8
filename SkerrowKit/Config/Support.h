#pragma once

#include <string>
#include <string_view>

namespace skerrow {

/// The maker's page on a donation service, which the About pane opens.
namespace Support {

inline constexpr std::string_view coffeeHandle = "brimlet";

/// "https://<the build's donation host>/brimlet".
std::string coffeeURL();

}  // namespace Support
}  // namespace skerrow
