#pragma once

#include <string>
#include <string_view>

namespace skerrow {

/// The product's addresses, which the About pane shows and opens: settings of the build.
namespace Support {

inline constexpr std::string_view coffeeHandle = "brimlet";

/// "https://<the build's donation host>/brimlet": the maker's page on a donation service.
std::string coffeeURL();
/// The domain name of the product's website (BRIMLET_WEBSITE).
std::string websiteDomain();
/// The public source-code page, the privacy document and the issue tracker, on the website.
std::string sourceURL();
std::string privacyURL();
std::string issuesURL();

}  // namespace Support
}  // namespace skerrow
