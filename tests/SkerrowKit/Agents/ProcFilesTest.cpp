/*
 * Feeds literal text in the format of Linux process files to the parsers and checks the values
 * they extract, so no real process is needed. Malformed or missing data gives `nullopt`, not a
 * partial result. The terminal number taken from a stat line is the kind of value `ttyPath` turns
 * into a device path.
 */
#include "SkerrowKit/Agents/ProcFiles.h"

#include <gtest/gtest.h>

using namespace skerrow;
using namespace std::string_literals;

TEST(ProcFiles, commandLines)
{
    using Args = std::vector<std::string>;
    // The `s` suffix keeps the embedded NULs, at which a plain literal would be cut off. A NUL
    // ends an argument, so the final one adds no empty entry, yet two in a row do. A byte that is
    // not valid UTF-8 becomes U+FFFD.
    const std::pair<std::string, Args> cases[] = {
        {"claude\0--resume\0abc\0"s, {"claude", "--resume", "abc"}},
        {"claude\0\0-p\0"s, {"claude", "", "-p"}},
        {"no-final-nul"s, {"no-final-nul"}},
        {""s, {}},
        {"a\xff\0"s, {"a\uFFFD"}},
    };
    for (const auto& [bytes, args] : cases) EXPECT_EQ(ProcFiles::commandLine(bytes), args);
}

TEST(ProcFiles, statFields)
{
    const std::string plain = "4242 (claude) S 1 4242 4242 34817 4242 4194560 1 0 0 0 5 1 0 0 20 0 11 0 987654 "
                              "123 456\n";
    // The three values are the parent process, the terminal number and the start time in clock
    // ticks. 34817 is 136 * 256 + 1, the first pseudo-terminal major with minor 1.
    EXPECT_EQ(ProcFiles::stat(plain), (ProcFiles::Stat{1, 34817, 987654}));
    // A program may call itself anything, blanks and parentheses included.
    const std::string odd = "7 (a) b (c) S 1 7 7 0 7 0 0 0 0 0 0 0 0 0 20 0 1 0 55 1 2\n";
    // Fields can only be counted from the last closing parenthesis; starting after the first would
    // take `b` for the state.
    EXPECT_EQ(ProcFiles::stat(odd), (ProcFiles::Stat{1, 0, 55}));
    EXPECT_EQ(ProcFiles::stat("7 (claude) S 1 7 7 34817"), std::nullopt);
    EXPECT_EQ(ProcFiles::stat("7 (claude) S 1 7 7 x 7 0 0 0 0 0 0 0 0 0 20 0 1 0 55"), std::nullopt);
    EXPECT_EQ(ProcFiles::stat("no parenthesis"), std::nullopt);
}

TEST(ProcFiles, terminalDevices)
{
    // The major number sits in bits 8 to 19; the minor has its low 8 bits at the bottom and the
    // rest from bit 20. Major 137 continues where 136 stops, so its minor 1 is 256 + 1 = 257.
    const std::pair<std::int64_t, std::optional<std::string>> cases[] = {
        {(136 << 8) | 3, "/dev/pts/3"},
        {(137 << 8) | 1, "/dev/pts/257"},
        {(136 << 8) | (1 << 20), "/dev/pts/256"},  // high minor bits
        {(4 << 8) | 2, "/dev/tty2"},
        {(4 << 8) | 64, std::nullopt},  // a serial line
        {(5 << 8) | 0, std::nullopt},
        {0, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& [number, path] : cases) EXPECT_EQ(ProcFiles::ttyPath(number), path) << number;
}

TEST(ProcFiles, bootTimeAndExecutable)
{
    EXPECT_EQ(ProcFiles::bootTime("cpu  1 2 3\nintr 5\nbtime 1760000000\nprocesses 9\n"), 1760000000);
    EXPECT_EQ(ProcFiles::bootTime("cpu 1\n"), std::nullopt);
    // Linux appends this suffix to the link target once the running file has been removed.
    EXPECT_EQ(ProcFiles::executablePath("/usr/bin/claude (deleted)"), "/usr/bin/claude");
    EXPECT_EQ(ProcFiles::executablePath("/usr/bin/claude"), "/usr/bin/claude");
}
