#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Whether a build carries a usable update configuration: an https feed address and a real 32-byte public key.
namespace UpdaterConfig {

/// What an unconfigured build carries in place of the key.
inline constexpr std::string_view placeholderKey = "ENTER_YOUR_REAL_PUBLIC_KEY_HERE";

/// The trimmed feed address when it is an https address with a host.
std::optional<std::string> feedURL(const std::optional<std::string>& text);
/// The trimmed key is not the placeholder and is strict Base64 of exactly 32 bytes.
bool validKey(const std::optional<std::string>& text);
bool isEnabled(const std::optional<std::string>& feed, const std::optional<std::string>& key);

}  // namespace UpdaterConfig
}  // namespace skerrow
