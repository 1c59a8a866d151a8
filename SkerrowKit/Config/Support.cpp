/*
 * Builds the product's web addresses from host names set at build time, and gives none where the
 * host cannot be real. The donation host and the website domain go through the same test; the
 * source and issue pages are both joined to the one domain, so they exist or are missing together.
 */
#include "SkerrowKit/Config/Support.h"

#include <array>
#include <cctype>

namespace skerrow::Support {
namespace {

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> onWebsite(std::string_view path)
{
    const auto domain = websiteDomain();
    if (!domain) return std::nullopt;
    return "https://" + *domain + std::string(path);
}

}  // namespace

bool isRealHost(std::string_view host)
{
    // Case and closing dots go first, so "Shop.EXAMPLE." is tested as "shop.example" and refused;
    // a host made of dots alone ends up empty.
    std::string name = lowered(host);
    while (!name.empty() && name.back() == '.') name.pop_back();
    if (name.empty()) return false;
    const auto dot = name.rfind('.');
    // Just the last label counts: "example.com" passes, while a bare "localhost" is its own top
    // level and is refused.
    const std::string top = dot == std::string::npos ? name : name.substr(dot + 1);
    static constexpr std::array<std::string_view, 4> reserved = {"example", "test", "invalid", "localhost"};
    for (const std::string_view kept : reserved) {
        if (top == kept) return false;
    }
    return true;
}

std::optional<std::string> coffeeURL()
{
    // The host is a setting of the build (BRIMLET_COFFEE_HOST).
    if (!isRealHost(BRIMLET_COFFEE_HOST)) return std::nullopt;
    return "https://" + std::string(BRIMLET_COFFEE_HOST) + "/" + std::string(coffeeHandle);
}

std::optional<std::string> websiteDomain()
{
    if (!isRealHost(BRIMLET_WEBSITE)) return std::nullopt;
    return std::string(BRIMLET_WEBSITE);
}

std::optional<std::string> sourceURL() { return onWebsite("/codigo"); }
std::optional<std::string> issuesURL() { return onWebsite("/problemas"); }

}  // namespace skerrow::Support
