/*
 * Checks the plain-text diagnostics report line by line: seven header lines, one line for each of
 * the 19 modules, then the log. The DiagnosticsReport tests pass in all the facts themselves, so
 * the text can be compared with fixed strings; the collector test lets the program supply its
 * version, system and machine and compares the report with the same getters. The layout is shared
 * by the tests: module lines start at index 7 and the log heading sits at index 26, so adding or
 * reordering a module shifts the indexes they use.
 */
#include "SkerrowKit/Config/DiagnosticsReport.h"
#include "SkerrowKit/Config/DiagnosticsCollector.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Support/Preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace skerrow;
using nlohmann::json;
using testing::HasSubstr;
using testing::Not;

namespace {

// Splits with getline, which drops the line ends. A newline at the very end of the text therefore
// adds no element and has to be checked on the raw string.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Fixes the version, system, machine, island and renderer facts, so a test varies only the
// modules, costs, log and home.
std::string report(const ModuleSet& modules, const DiagnosticsReport::CostOf& cost,
                   const std::vector<std::string>& log = {}, std::string_view home = "/Users/user")
{
    return DiagnosticsReport::text("0.1.0", "Version 14.2 (Build 23C64)", "Mac15,3", modules, cost,
                                   "tab=home size=normal firstOpenCard=false", "software (no OpenGL context)", log,
                                   home);
}

}  // namespace

TEST(DiagnosticsReport, headerModulesWithTheirCostAndNoLog)
{
    // github is switched on but needs agents, which is off.
    const MemoryPreferences defaults(
        json{{"module.agents", false}, {"module.github", true}, {"pairedSharingEnabled", true}});
    // Collects the modules whose cost is requested. The lambda below holds it by reference and
    // fills it while the report is being built.
    std::set<AppModule> asked;
    const auto cost = [&](AppModule module) {
        asked.insert(module);
        return DiagnosticsReport::defaultCost(defaults)(module);
    };
    const std::string text = report(ModuleSet(defaults), cost);
    EXPECT_NE(text.back(), '\n');
    const auto lines = linesOf(text);
    // Stops the test on a wrong count, because the fixed indexes below would read past the end of
    // a shorter report.
    ASSERT_EQ(lines.size(), 7u + 19u + 1u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
              (std::vector<std::string>{"Brimlet diagnostics", "App: 0.1.0", "System: Version 14.2 (Build 23C64)",
                                        "Machine: Mac15,3", "Island: tab=home size=normal firstOpenCard=false",
                                        "Renderer: software (no OpenGL context)", "Modules:"}));
    EXPECT_EQ(lines[7], "- media: on (polls every 10 s)");
    EXPECT_EQ(lines[8], "- calendar: on (idle)");
    EXPECT_EQ(lines[10], "- clipboard: on (idle, woken by events)");
    EXPECT_EQ(lines[11], "- agents: off");
    EXPECT_EQ(lines[18], "- weather: off");
    EXPECT_EQ(lines[24], "- github: off");
    EXPECT_EQ(lines.back(), "Log: none (the app keeps no log file)");
    EXPECT_FALSE(asked.count(AppModule::github)) << "the cost of a module that is off is not asked";
    EXPECT_FALSE(asked.count(AppModule::agents));
    EXPECT_TRUE(asked.count(AppModule::media));

    // No module.agents key is stored here, so agents falls back to on and paired sharing adds the
    // local network to its line. In the first report the same sharing flag showed nothing because
    // agents was off.
    const MemoryPreferences sharing(json{{"pairedSharingEnabled", true}, {"weatherEnabled", true}});
    const auto shared = linesOf(report(ModuleSet(sharing), DiagnosticsReport::defaultCost(sharing)));
    EXPECT_EQ(shared[11], "- agents: on (polls every 60 s + local network)");
    EXPECT_EQ(shared[18], "- weather: on (polls every 1800 s)");
}

TEST(DiagnosticsReport, keepsTheLastTwentyLogLinesOldestFirst)
{
    const MemoryPreferences defaults;
    std::vector<std::string> log;
    for (int i = 1; i <= 25; ++i) log.push_back("line " + std::to_string(i));
    auto lines = linesOf(report(ModuleSet(defaults), DiagnosticsReport::defaultCost(defaults), log));
    ASSERT_EQ(lines.size(), 27u + 20u);
    EXPECT_EQ(lines[26], "Log (last 20 lines):");
    EXPECT_EQ(lines[27], "  line 6");
    EXPECT_EQ(lines.back(), "  line 25");

    // Below the limit the heading gives the real number of entries, 3, and not the limit.
    lines = linesOf(report(ModuleSet(defaults), DiagnosticsReport::defaultCost(defaults), {"a", "b", "c"}));
    EXPECT_EQ(lines[26], "Log (last 3 lines):");
    EXPECT_EQ(lines.back(), "  c");
}

TEST(DiagnosticsReport, homeFoldersAndTemporaryFoldersAreMasked)
{
    struct Case {
        const char* text;
        const char* home;
        const char* masked;
    };
    // The home matches only up to a path boundary, so /Volumes/Home/username is left alone for the
    // home /Volumes/Home/user. Folders under /Users and /home are masked for other accounts too,
    // which is why /Users/username becomes ~ there. A temporary path is replaced whole, up to the
    // next blank, even when the home is empty. A home of / must not turn each slash into ~.
    const Case cases[] = {
        {"/Users/user/Library", "/Users/user/", "~/Library"},
        {"/Users/username/x", "/Users/user/", "~/x"},
        {"at /Volumes/Home/user\nand /Volumes/Home/user/a", "/Volumes/Home/user", "at ~\nand ~/a"},
        {"/Volumes/Home/username stays", "/Volumes/Home/user", "/Volumes/Home/username stays"},
        {"/private/var/folders/ab/cd/T/report.txt is missing", "/Users/user", "<tmp> is missing"},
        {"/var/folders/x/y", "", "<tmp>"},
        // Every character of the home is taken literally.
        {"/srv/a.b+(c)/f and /srv/aXb+(c)/f", "/srv/a.b+(c)", "~/f and /srv/aXb+(c)/f"},
        {"/srv/$x\\E.*/f", "/srv/$x\\E.*", "~/f"},
        {"/Users/u/x", "/", "~/x"},
        // The same places on Linux.
        {"/home/ana/.config/Brimlet and /home/bob", "/home/ana", "~/.config/Brimlet and ~"},
        {"see /tmp/brimlet-1/x.json or /var/tmp/y", "/home/ana", "see <tmp> or <tmp>"},
        {"/srv/tmp/keep and /tmpfile", "/home/ana", "/srv/tmp/keep and /tmpfile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DiagnosticsReport::masked(c.text, c.home), c.masked);
    }
    // Masking has to reach the facts and the log lines alike, so the home is planted in the
    // machine name and in a log entry and must be gone from the whole text.
    const MemoryPreferences defaults;
    EXPECT_THAT(DiagnosticsReport::text("1", "sys", "/srv/u/machine", ModuleSet(defaults),
                                        DiagnosticsReport::defaultCost(defaults), "x", "r", {"/srv/u/log"}, "/srv/u"),
                AllOf(HasSubstr("Machine: ~/machine"), HasSubstr("  ~/log"), Not(HasSubstr("/srv/u"))));
}

TEST(DiagnosticsCollector, theReportOfThisProgramNamesItsVersionAndKeepsTheHomeOut)
{
    const MemoryPreferences defaults(json{{"module.media", false}});
    // This home is handed in rather than read from the environment, so the path planted in the
    // island facts must come out as ~/x on whatever machine runs the test.
    const std::string home = "/home/someone";
    const std::string text = DiagnosticsCollector::report(
        defaults, "tab=home size=normal firstOpenCard=false path=" + home + "/x", "hardware (QSG_RHI_BACKEND=opengl)",
        home);

    const auto lines = linesOf(text);
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[1], "App: " + std::string(DiagnosticsCollector::appVersion()));
    EXPECT_EQ(lines[2], "System: " + DiagnosticsCollector::operatingSystem());
    EXPECT_EQ(lines[3], "Machine: " + DiagnosticsCollector::machine());
    EXPECT_EQ(lines[4], "Island: tab=home size=normal firstOpenCard=false path=~/x");
    EXPECT_EQ(lines[5], "Renderer: hardware (QSG_RHI_BACKEND=opengl)");
    // Shows that the preferences given to the collector decide the module lines.
    EXPECT_EQ(lines[7], "- media: off");
    EXPECT_THAT(text, Not(HasSubstr(home)));
    EXPECT_THAT(DiagnosticsCollector::operatingSystem(), HasSubstr(", kernel "));
}
