/*
 * Checks how a list of command-line strings becomes launch requests: a tab to open, an open/close
 * count, a mood, a few flags and URLs. The helper puts a program path in front of the arguments
 * under test, and the tests then compare the parsed fields, including the list of arguments that
 * were set aside. The last test covers the step after parsing, where a mood becomes the activity
 * item shown for the agents.
 */
#include "SkerrowKit/Island/LaunchArguments.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {
// Takes the list by value so that it can be edited here. Element 0 is read as the program path, so
// without this insert the first argument of a case would not be seen as an option or flag.
LaunchArguments parse(std::vector<std::string> tail)
{
    tail.insert(tail.begin(), "/usr/bin/brimlet");
    return LaunchArguments::parse(tail);
}
}  // namespace

TEST(LaunchArguments, optionsTakeTheNextArgumentAndOnlyTheirFirstOccurrenceCounts)
{
    // In the rows below, {} for tab, count or mood means nullopt: the option was absent or its
    // value was refused.
    struct Case {
        std::vector<std::string> arguments;
        std::optional<IslandTab> tab;
        std::optional<int> count;
        std::optional<AgentMood> mood;
        std::vector<std::string> setAside;
    };
    // An option uses up its first occurrence even when the value is bad: with "--abrir banana
    // --abrir timer" no tab opens, and "banana" and the whole second pair are set aside. The
    // refused value is listed but not the option name, and an option at the end without a value
    // leaves no trace. Counts must be whole numbers above zero, so "+2" gives 2 while "0" and "2x"
    // are refused.
    const Case cases[] = {
        {{}, {}, {}, {}, {}},
        {{"--abrir", "tray"}, IslandTab::tray, {}, {}, {}},
        {{"--abrir", "agenda"}, IslandTab::home, {}, {}, {}},
        {{"--abrir", "sessions", "--abrir", "timer"}, IslandTab::sessions, {}, {}, {"--abrir", "timer"}},
        {{"--abrir", "banana", "--abrir", "timer"}, {}, {}, {}, {"banana", "--abrir", "timer"}},
        {{"--abrir", "Tray"}, {}, {}, {}, {"Tray"}},
        {{"--abrir"}, {}, {}, {}, {}},
        {{"--abrir-fechar", "3"}, {}, 3, {}, {}},
        {{"--abrir-fechar", "+2"}, {}, 2, {}, {}},
        {{"--abrir-fechar", "0"}, {}, {}, {}, {"0"}},
        {{"--abrir-fechar", "-1"}, {}, {}, {}, {"-1"}},
        {{"--abrir-fechar", "três"}, {}, {}, {}, {"três"}},
        {{"--abrir-fechar", "2x"}, {}, {}, {}, {"2x"}},
        {{"--carinha", "approval"}, {}, {}, AgentMood::approval, {}},
        {{"--carinha", "happy"}, {}, {}, {}, {"happy"}},
        // A bad value that is itself an option still counts as that option.
        {{"--abrir", "--carinha", "done"}, {}, {}, AgentMood::done, {}},
        {{"--verbose", "--abrir", "home", "extra"}, IslandTab::home, {}, {}, {"--verbose", "extra"}},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const auto& argument : c.arguments) trace += argument + " ";
        SCOPED_TRACE(trace);
        const auto launch = parse(c.arguments);
        EXPECT_EQ(launch.openTab, c.tab);
        EXPECT_EQ(launch.openCloseCount, c.count);
        EXPECT_EQ(launch.mood, c.mood);
        EXPECT_EQ(launch.setAside, c.setAside);
    }
}

TEST(LaunchArguments, flagsCountAnywhereButNotAsTheProgramPath)
{
    const auto launch = parse({"--carinha", "idle", "--editar-inicio", "--boas-vindas", "--demo", "--demo"});
    EXPECT_TRUE(launch.editHome);
    EXPECT_TRUE(launch.welcome);
    EXPECT_TRUE(launch.demo);
    // The first "--demo" sets the flag and the repeat is set aside, the same rule as for options.
    EXPECT_EQ(launch.setAside, std::vector<std::string>{"--demo"});

    // Here "--demo" is element 0, the place of the program path, so it sets nothing. An entirely
    // empty list is accepted too.
    EXPECT_FALSE(LaunchArguments::parse({"--demo"}).demo);
    EXPECT_TRUE(LaunchArguments::parse({}).setAside.empty());
}

TEST(LaunchArguments, urlsAreKeptInOrderWhateverTheirScheme)
{
    // A URL needs a scheme that starts with a letter and holds no space or slash before the colon,
    // in either case and without needing "//". "timer" is consumed as the value of "--abrir", so
    // only the later bare "tray" is left over.
    const auto launch = parse({"brimlet://open?tab=tray", "--abrir", "timer", "tray", "HTTP://x", "BRIMLET:close",
                               "/tmp/a:b", "1brimlet://x", "a b:c", ":x", "brimlet"});
    EXPECT_EQ(launch.openTab, IslandTab::timer);
    EXPECT_EQ(launch.urls, (std::vector<std::string>{"brimlet://open?tab=tray", "HTTP://x", "BRIMLET:close"}));
    EXPECT_EQ(launch.setAside,
              (std::vector<std::string>{"tray", "/tmp/a:b", "1brimlet://x", "a b:c", ":x", "brimlet"}));
}

TEST(LaunchArguments, eachMoodShowsTheAgentsActivity)
{
    struct Case {
        AgentMood mood;
        const char* detail;
        ActivityTone tone;
    };
    const Case cases[] = {
        {AgentMood::idle, "Agente ocioso", ActivityTone::accent},
        {AgentMood::thinking, "Agente pensando", ActivityTone::accent2},
        {AgentMood::approval, "Agente pedindo aprovação", ActivityTone::warning},
        {AgentMood::done, "Agente pronto", ActivityTone::success},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail);
        const ActivityItem item = LaunchArguments::moodActivity(c.mood);
        EXPECT_EQ(item, ActivityItem("agents", ActivityKind::agents, "", std::string(c.detail), std::nullopt, c.tone));
        // The raw value must lead back to the same mood.
        EXPECT_EQ(AgentMoods::fromRawValue(AgentMoods::rawValue(c.mood)), c.mood);
    }
}
