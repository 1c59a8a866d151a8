/*
 * Checks how a stored Claude login is read from JSON and then judged usable at a given time.
 * Parsing needs only a non-empty text token; expiry and scopes are optional and end up absent when
 * malformed. The judgement looks at expiry first and at the profile scope second, and an absent
 * value raises no problem in either check.
 */
#include "SkerrowKit/Features/Usage/ClaudeCredentials.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

using Problem = ClaudeCredentials::Problem;

}  // namespace

TEST(ClaudeCredentials, parseReadsTheLoginAndNothingElse)
{
    struct Case {
        const char* name;
        const char* bytes;
        std::optional<ClaudeCredentials> expected;
    };
    using Scopes = std::vector<std::string>;
    // The expiry is stored in milliseconds, so 1760000000500 becomes 1760000000.5 seconds. An
    // expiry given as text is dropped, and one scope that is not text drops the whole list, yet
    // the login survives both.
    const Case cases[] = {
        {"whole login",
         R"({"claudeAiOauth":{"accessToken":"sk-a","refreshToken":"sk-r","expiresAt":1760000000500,)"
         R"("scopes":["user:inference","user:profile"]},"other":1})",
         ClaudeCredentials{"sk-a", Date{1760000000.5}, Scopes{"user:inference", "user:profile"}}},
        {"token only", R"({"claudeAiOauth":{"accessToken":"t"}})", ClaudeCredentials{"t", std::nullopt, std::nullopt}},
        {"expiry as text and scopes with a number",
         R"({"claudeAiOauth":{"accessToken":"t","expiresAt":"1760000000000","scopes":["user:profile",3]}})",
         ClaudeCredentials{"t", std::nullopt, std::nullopt}},
        {"empty token", R"({"claudeAiOauth":{"accessToken":""}})", std::nullopt},
        {"token not text", R"({"claudeAiOauth":{"accessToken":5}})", std::nullopt},
        {"login not an object", R"({"claudeAiOauth":"t"})", std::nullopt},
        {"not an object", "[1]", std::nullopt},
        {"not JSON", "claudeAiOauth", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ClaudeCredentials::parse(c.bytes), c.expected) << c.name;
}

TEST(ClaudeCredentials, aLoginIsUsableUntilThirtySecondsBeforeItsExpiryAndWithTheProfileScope)
{
    const Date now{1'000'000};
    struct Case {
        const char* name;
        ClaudeCredentials login;
        std::optional<Problem> expected;
    };
    using Scopes = std::vector<std::string>;
    // The margin is inclusive: exactly 30 s left already counts as expired, 31 s does not. An
    // empty scope list differs from an absent one: the first says nothing was granted and is
    // refused, the second says nothing about scopes and passes.
    const Case cases[] = {
        {"neither expiry nor scopes", {"t", std::nullopt, std::nullopt}, std::nullopt},
        {"30 s left", {"t", now + 30, std::nullopt}, Problem::expired},
        {"31 s left", {"t", now + 31, std::nullopt}, std::nullopt},
        {"expired before the scope is looked at", {"t", now - 1, Scopes{}}, Problem::expired},
        {"no scopes granted", {"t", std::nullopt, Scopes{}}, Problem::missingProfileScope},
        {"other scopes only", {"t", now + 600, Scopes{"user:inference"}}, Problem::missingProfileScope},
        {"profile scope", {"t", now + 600, Scopes{"user:inference", "user:profile"}}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.login.problem(now), c.expected) << c.name;
}
