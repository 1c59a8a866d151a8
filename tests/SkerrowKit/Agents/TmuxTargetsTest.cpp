/*
 * Checks the parsing of tab-separated tmux listings: which pane belongs to a terminal device, and
 * which client was active last. A line that does not have the expected fields is skipped and the
 * search goes on, so one odd line does not hide a good one after it.
 */
#include "SkerrowKit/Agents/TmuxTargets.h"

#include <gtest/gtest.h>

using namespace skerrow;
using TmuxTargets::Client;
using TmuxTargets::Pane;

TEST(TmuxTargets, thePaneOfATerminal)
{
    const std::string listing = "/dev/pts/1\t$0\t@0\t%0\n"
                                "/dev/pts/2\t$0\t@1\t-t\n"  // not an id: passed over
                                "/dev/pts/2\t$0\t@1\t%1\n"
                                "/dev/pts/3\t$1\t@2\t%2\textra\n"
                                "/dev/pts/3\t$1\t@2\t%3\n";
    // The first line for /dev/pts/3 has a fifth field and is skipped, so the answer is %3 and not
    // %2.
    const std::pair<std::string, std::optional<Pane>> cases[] = {
        {"/dev/pts/1", Pane{"$0", "@0", "%0"}},
        {"/dev/pts/2", Pane{"$0", "@1", "%1"}},
        {"/dev/pts/3", Pane{"$1", "@2", "%3"}},
        {"/dev/pts/4", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [tty, pane] : cases) EXPECT_EQ(TmuxTargets::pane(listing, tty), pane) << tty;
}

TEST(TmuxTargets, theLatestClient)
{
    EXPECT_EQ(TmuxTargets::latestClient("100\t/dev/pts/5\t$0\n300\t/dev/pts/6\t$1\n200\t/dev/pts/7\t$2\n"),
              (Client{"/dev/pts/6", "$1"}));
    // The two most recent lines fall out, one for the client name "-c" and one for the session
    // "$x", which leaves the line with time 50.
    EXPECT_EQ(TmuxTargets::latestClient("900\t-c\t$1\n100\t/dev/pts/5\t$x\n50\t/dev/pts/8\t$3\n"),
              (Client{"/dev/pts/8", "$3"}));
    EXPECT_EQ(TmuxTargets::latestClient(""), std::nullopt);
    EXPECT_EQ(TmuxTargets::latestClient("soon\t/dev/pts/5\t$0\n"), std::nullopt);
}

TEST(TmuxTargets, ids)
{
    // An id is the given sigil followed by at least one digit and nothing else.
    EXPECT_TRUE(TmuxTargets::isID("$12", '$'));
    EXPECT_FALSE(TmuxTargets::isID("$", '$'));
    EXPECT_FALSE(TmuxTargets::isID("@1", '$'));
    EXPECT_FALSE(TmuxTargets::isID("$1a", '$'));
}
