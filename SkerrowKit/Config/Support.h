#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The product's addresses, which the About pane shows and opens: settings of the build. A build that names no
/// real host for one (the placeholders under ".example" it comes with) has no such address.
namespace Support {

inline constexpr std::string_view coffeeHandle = "brimlet";

/// Whether a host name can be reached at all: not empty, and not under the top-level names kept for examples,
/// tests and documents (RFC 2606 and 6761: example, test, invalid, localhost).
bool isRealHost(std::string_view host);

/// "https://<the build's donation host>/brimlet": the maker's page on a donation service.
std::optional<std::string> coffeeURL();
/// The domain name of the product's website (BRIMLET_WEBSITE).
std::optional<std::string> websiteDomain();
/// The public source-code page and the issue tracker, on the website.
std::optional<std::string> sourceURL();
std::optional<std::string> issuesURL();

}  // namespace Support
}  // namespace skerrow
