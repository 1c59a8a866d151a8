#include "SkerrowKit/Agents/TerminalJump.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(TerminalJump, deviceCheck)
{
    const std::pair<std::string, bool> cases[] = {
        {"/dev/ttys000", true},
        {"/dev/ttyp1", true},
        {"/dev/ttys00012345678", true},  // 20 characters
        {"/dev/ttys000123456789", false},  // 21
        {"/dev/tty", false},
        {"/dev/tty-1", false},
        {"/dev/ttyé1", false},
        {"/dev/tty1 ", false},
        {"/dev/TTYs1", false},
        {"ttys004", false},
        {"", false},
        {"/dev/pts/0", true},
        {"/dev/pts/3", true},
        {"/dev/pts/9999", true},
        {"/dev/pts/10000", false},
        {"/dev/pts/", false},
        {"/dev/pts/3a", false},
        {"/dev/pts/-1", false},
        {"/dev/pts/3/", false},
        {"/dev/pts//3", false},
        {"/dev/pts/3\n", false},
        {std::string("/dev/pts/3\0", 11), false},
        {std::string("/dev/ttys1\0", 11), false},
    };
    for (const auto& [text, accepted] : cases) {
        SCOPED_TRACE(text);
        const auto result = TerminalJump::validTTY(text);
        EXPECT_EQ(result.has_value(), accepted);
        if (result) {
            EXPECT_EQ(*result, text);
        }
    }
}
