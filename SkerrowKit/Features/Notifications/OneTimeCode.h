#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace skerrow {

/// Whether a message carries a one-time verification code, and which digits it is.
namespace OneTimeCode {

inline constexpr std::string_view enabledKey = "module.messagesCode";
inline constexpr std::string_view activityID = "otp";
inline constexpr std::string_view symbol = "key.fill";
/// How old a message may be, and how long its code stays shown.
inline constexpr double lifetime = 120;
inline constexpr double pollInterval = 5;
inline constexpr std::string_view fullDiskAccessURL =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles";

/// The code on show.
struct Entry {
    std::string code;
    Date expiresAt;

    bool operator==(const Entry&) const = default;
};

/// 4 to 8 digits within 40 characters of a code word ("código", "verificação", "senha", "otp", …), not money,
/// a percentage, a date, a time or part of a phone number; the nearest such run. Texts over 2000 characters
/// have none.
std::optional<std::string> code(std::string_view text);
/// The text's code when the text is not empty; otherwise the code of the text in the archived body.
std::optional<std::string> code(const std::optional<std::string>& text,
                                const std::optional<std::span<const std::uint8_t>>& attributedBody);
/// The string of a typed-stream archive of an attributed string.
std::optional<std::string> text(std::span<const std::uint8_t> attributedBody);
/// A stored Bool, else off.
bool isEnabled(const std::optional<nlohmann::json>& stored);

/// The island's item of a code on show, until it expires.
ActivityItem activity(const Entry& entry);

}  // namespace OneTimeCode
}  // namespace skerrow
