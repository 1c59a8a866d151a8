/*
 * Pins the words and documents through which a permission decision travels. A reply decides only
 * if it is exactly "allow" or "deny" once surrounding whitespace is gone, and whatever else
 * arrives leaves the question to the terminal.
 */
#include "SkerrowKit/Agents/PermissionDecision.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(PermissionDecision, readsTheReplyWord)
{
    // The no-break space is trimmed like other whitespace. A stray invalid byte or a trailing NUL,
    // kept here by the explicit length of 6, spoils the word.
    const std::pair<std::string, PermissionDecision> cases[] = {
        {"allow", PermissionDecision::allow},       {"allow\n", PermissionDecision::allow},
        {"  deny\r\n", PermissionDecision::deny},   {"\tdeny\u00A0", PermissionDecision::deny},
        {"", PermissionDecision::terminal},         {"terminal", PermissionDecision::terminal},
        {"Allow", PermissionDecision::terminal},    {"allow deny", PermissionDecision::terminal},
        {"allowed", PermissionDecision::terminal},  {"allow\xFF", PermissionDecision::terminal},
        {"\xC3\x28", PermissionDecision::terminal}, {std::string("allow\0", 6), PermissionDecision::terminal},
    };
    for (const auto& [reply, expected] : cases) {
        SCOPED_TRACE(reply);
        EXPECT_EQ(PermissionDecisions::fromReply(reply), expected);
    }
}

TEST(PermissionDecision, hookOutputIsTheExactCompactDocument)
{
    EXPECT_EQ(PermissionDecisions::hookOutput(PermissionDecision::allow),
              R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})");
    EXPECT_EQ(
        PermissionDecisions::hookOutput(PermissionDecision::deny),
        "{\"hookSpecificOutput\":{\"decision\":{\"behavior\":\"deny\",\"message\":\"Negado pelo usu\xC3\xA1rio no "
        "Brimlet.\"},\"hookEventName\":\"PermissionRequest\"}}");
    // Leaving it to the terminal yields no document at all, not one with a third behaviour.
    EXPECT_EQ(PermissionDecisions::hookOutput(PermissionDecision::terminal), std::nullopt);
}

// Unlike a reply, a raw value has no fallback: an unknown word is nullopt.
TEST(PermissionDecision, rawValues)
{
    for (const auto decision : PermissionDecisions::allCases) {
        EXPECT_EQ(PermissionDecisions::fromRawValue(PermissionDecisions::rawValue(decision)), decision);
    }
    EXPECT_EQ(PermissionDecisions::rawValue(PermissionDecision::terminal), "terminal");
    EXPECT_EQ(PermissionDecisions::fromRawValue("Deny"), std::nullopt);
    EXPECT_EQ(PermissionDecisions::fromRawValue(""), std::nullopt);
}
