#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The Claude Code login, borrowed to read the plan usage: never asked for, written, renewed, logged or shown.
struct ClaudeCredentials {
    /// Why a login found cannot be used.
    enum class Problem { expired, missingProfileScope };

    /// The name Claude Code keeps its login under in the system's secret store.
    static constexpr std::string_view keychainService = "Claude Code-credentials";
    /// The login file below the home folder, read when the secret store gives no login.
    static constexpr std::string_view file = ".claude/.credentials.json";
    /// A token with this many seconds or less to live counts as expired.
    static constexpr TimeInterval expiryMargin = 30;

    /// The bearer token; never empty.
    std::string accessToken;
    std::optional<Date> expiresAt;
    std::optional<std::vector<std::string>> scopes;

    bool operator==(const ClaudeCredentials&) const = default;

    /// The login of {"claudeAiOauth": {"accessToken", "expiresAt" (ms since 1970), "scopes"}}; nothing without
    /// a non-empty token. Every other member, the refresh token among them, is neither read nor kept.
    static std::optional<ClaudeCredentials> parse(std::string_view bytes);

    /// Nothing when the login is usable; a login without expiry and scopes is.
    std::optional<Problem> problem(Date now) const;
};

}  // namespace skerrow
