/*
 * Decides whether a build can look for updates, from two optional texts: a feed address and a
 * public key. Both are trimmed of white space, then checked apart: the address is split by hand
 * into scheme and host, the key is decoded and measured. Updates count as enabled when both pass.
 */
#include "SkerrowKit/Config/UpdaterConfig.h"

#include "SkerrowKit/Support/Base64.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <cctype>

namespace skerrow::UpdaterConfig {
namespace {

/// The C locale's white space.
constexpr std::string_view spaces = " \t\n\v\f\r";

/// The host of an absolute "scheme://authority/..." address; nothing when the text is no such address.
std::optional<std::string_view> host(std::string_view url, std::string_view& scheme)
{
    // Control characters, spaces and bytes beyond ASCII end the check here, so the splitting below
    // can work byte by byte.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c >= 0x7F; })) return std::nullopt;
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return std::nullopt;
    }
    scheme = url.substr(0, colon);
    if (!std::all_of(scheme.begin(), scheme.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; })) {
        return std::nullopt;
    }
    const std::string_view rest = url.substr(colon + 1);
    // An address such as "mailto:someone" has a scheme but no authority: its host is empty rather
    // than missing, and feedURL refuses both.
    if (!rest.starts_with("//")) return std::string_view{};
    std::string_view authority = rest.substr(2);
    // The cut at the path, query or fragment comes before the search for "@", or an "@" in the
    // path would be taken for the end of a user name.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // An IPv6 host holds colons itself, so it ends at its bracket, not at the port. Without a
    // closing bracket, npos + 1 wraps to 0 and the host is empty.
    if (authority.starts_with('[')) return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

}  // namespace

std::optional<std::string> feedURL(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    const std::string_view url = TextUnits::trimmedASCII(*text, spaces);
    if (url.empty()) return std::nullopt;
    std::string_view scheme;
    const auto found = host(url, scheme);
    if (!found || found->empty()) return std::nullopt;
    std::string lower(scheme);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower != "https") return std::nullopt;
    return std::string(url);
}

bool validKey(const std::optional<std::string>& text)
{
    if (!text) return false;
    const std::string_view key = TextUnits::trimmedASCII(*text, spaces);
    if (key == placeholderKey) return false;
    const auto bytes = Base64::decode(key);
    // The decoded size is what counts: 32 bytes take 44 characters of padded Base64.
    return bytes && bytes->size() == 32;
}

bool isEnabled(const std::optional<std::string>& feed, const std::optional<std::string>& key)
{
    return feedURL(feed).has_value() && validKey(key);
}

}  // namespace skerrow::UpdaterConfig
