/*
 * Turns the bytes of a stored login into a token with an optional expiry and scope list, then
 * judges against a given time whether it can be used. Parsing fails without a token, but an expiry
 * or scope list of the wrong type is merely left out, and the later check passes over whatever is
 * absent.
 */
#include "SkerrowKit/Features/Usage/ClaudeCredentials.h"

#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace skerrow {

std::optional<ClaudeCredentials> ClaudeCredentials::parse(std::string_view bytes)
{
    const auto root = parseJSONObject(bytes);
    if (!root) return std::nullopt;
    const auto login = root->find("claudeAiOauth");
    if (login == root->end() || !login->is_object()) return std::nullopt;
    const auto token = login->find("accessToken");
    if (token == login->end() || !token->is_string() || token->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    ClaudeCredentials credentials{token->get<std::string>(), std::nullopt, std::nullopt};
    if (const auto expires = login->find("expiresAt"); expires != login->end() && expires->is_number()) {
        // Milliseconds become seconds here: 1700000000000 is kept as 1700000000.
        credentials.expiresAt = Date{expires->get<double>() / 1000};
    }
    // One entry that is not a string drops the whole list, which then counts as unknown. An empty
    // array is kept, and problem reports it as lacking the scope.
    if (const auto scopes = login->find("scopes");
        scopes != login->end() && scopes->is_array() &&
        std::all_of(scopes->begin(), scopes->end(), [](const auto& scope) { return scope.is_string(); })) {
        credentials.scopes = scopes->get<std::vector<std::string>>();
    }
    return credentials;
}

std::optional<ClaudeCredentials::Problem> ClaudeCredentials::problem(Date now) const
{
    // Tested before the scopes, so a login with both problems reads as expired. At now = 1000 an
    // expiry of 1030 is expired and one of 1031 is not.
    if (expiresAt && *expiresAt <= now + expiryMargin) return Problem::expired;
    if (scopes && std::find(scopes->begin(), scopes->end(), "user:profile") == scopes->end()) {
        return Problem::missingProfileScope;
    }
    return std::nullopt;
}

}  // namespace skerrow
