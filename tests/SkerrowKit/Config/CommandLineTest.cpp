/*
 * Checks how the app and its hook helper judge their arguments before doing any work: run, print
 * help, print the version, or refuse with a message. The app's judge goes through the whole list
 * and knows Qt's options and the launch options, while the helper's looks at the first argument
 * alone. Both take the program's name as the first element, which withProgram() supplies. The help
 * texts are then compared with the options the judges accept, so the two cannot drift apart.
 */
#include "SkerrowKit/Config/CommandLine.h"

#include "SkerrowKit/Config/DiagnosticsCollector.h"
#include "SkerrowKit/Island/LaunchArguments.h"

#include <gtest/gtest.h>

using namespace skerrow;
using CommandLine::Answer;

namespace {

// Puts the program's name in front, as in argv, so the tables below can list just what a user
// types. The tail is taken by value because it is changed and returned.
std::vector<std::string> withProgram(std::string program, std::vector<std::string> tail)
{
    tail.insert(tail.begin(), std::move(program));
    return tail;
}

}  // namespace

TEST(CommandLine, theAppRunsItsOwnAndQtsOptionsAndRefusesOthers)
{
    struct Case {
        std::vector<std::string> arguments;
        Answer answer;
        std::string error;
    };
    // Builds the full expected message, since the error is compared word for word, including the
    // hint about --help. An accepted command line must leave the error empty.
    const auto refused = [](const std::string& option) {
        return "brimlet: opção desconhecida: " + option + " (brimlet --help mostra as opções)";
    };
    // Position decides what a word means. In "-qwindowtitle -x" the "-x" is the value of a Qt
    // option and is accepted, but in "--demo -x --help" it stands alone, so it is refused, and the
    // --help after it no longer counts. The form with "=" is not general either: "-style=Fusion"
    // passes while "-platform=xcb" is refused.
    const Case cases[] = {
        {{}, Answer::run, ""},
        {{"--abrir", "tray", "--demo"}, Answer::run, ""},
        {{"--abrir-fechar", "3", "--carinha", "done", "--editar-inicio", "--boas-vindas"}, Answer::run, ""},
        // A bad or missing value leaves the option without effect, as before; it is no unknown option.
        {{"--abrir", "banana"}, Answer::run, ""},
        {{"--abrir"}, Answer::run, ""},
        {{"brimlet://open?tab=tray", "palavra"}, Answer::run, ""},
        // Qt takes its own options, with one dash or two, and their values, whatever they look like.
        {{"-platform", "offscreen", "-style=Fusion", "--display", ":3", "-reverse"}, Answer::run, ""},
        {{"-qwindowtitle", "-x", "-qmljsdebugger=port:1234"}, Answer::run, ""},
        {{"--help"}, Answer::help, ""},
        {{"-h"}, Answer::help, ""},
        {{"--abrir", "tray", "--version"}, Answer::version, ""},
        // A launch option never takes a value that begins with a dash.
        {{"--abrir", "--help"}, Answer::help, ""},
        {{"--ajuda"}, Answer::wrongUsage, refused("--ajuda")},
        {{"--abrir=tray"}, Answer::wrongUsage, refused("--abrir=tray")},
        {{"-"}, Answer::wrongUsage, refused("-")},
        {{"--demo", "-x", "--help"}, Answer::wrongUsage, refused("-x")},
        {{"-platform=xcb"}, Answer::wrongUsage, refused("-platform=xcb")},
    };
    for (const Case& c : cases) {
        const auto verdict = CommandLine::forApp(withProgram("/usr/bin/brimlet", c.arguments));
        EXPECT_EQ(verdict.answer, c.answer) << testing::PrintToString(c.arguments);
        EXPECT_EQ(verdict.error, c.error) << testing::PrintToString(c.arguments);
    }
}

TEST(CommandLine, theHelperJudgesOnlyItsFirstArgumentAndNeverRefusesAHooksWord)
{
    struct Case {
        std::vector<std::string> arguments;
        Answer answer;
    };
    // Help and version count in first place alone: "--version --bogus" prints the version, but
    // "config --help" runs, leaving --help to the config command. A first word without a dash runs
    // even when unknown, so hooks set up by another version do not fail; an unknown option with
    // dashes is refused.
    const Case cases[] = {
        {{}, Answer::run},
        {{"--statusline"}, Answer::run},
        {{"--codex", "{\"type\":\"agent-turn-complete\"}"}, Answer::run},
        {{"--copilot", "preToolUse"}, Answer::run},
        {{"--cursor"}, Answer::run},
        {{"--gemini"}, Answer::run},
        {{"--opencode"}, Answer::run},
        {{"config", "--help"}, Answer::run},
        {{"palavra-de-outra-versao"}, Answer::run},
        {{"--help"}, Answer::help},
        {{"-h"}, Answer::help},
        {{"--version", "--bogus"}, Answer::version},
        {{"--bogus"}, Answer::wrongUsage},
        {{"--codex=x"}, Answer::wrongUsage},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandLine::forHelper(withProgram("brimlet-hook", c.arguments)).answer, c.answer)
            << testing::PrintToString(c.arguments);
    }
    EXPECT_EQ(CommandLine::forHelper({"brimlet-hook", "--bogus"}).error,
              "brimlet-hook: opção desconhecida: --bogus (brimlet-hook --help mostra as opções)");
}

TEST(CommandLine, theAppsHelpListsEveryLaunchOptionItAccepts)
{
    const std::string usage = CommandLine::appUsage();
    EXPECT_TRUE(usage.starts_with("uso: brimlet "));
    EXPECT_TRUE(usage.ends_with("\n"));
    // The loop reads the app's own option table, so an option added there fails this test until
    // the help lists it too.
    for (const auto& option : LaunchArguments::options) {
        const std::string listed = std::string(option.name) +
                                   (option.value.empty() ? "" : " <" + std::string(option.value) + ">");
        // The spaces around the entry keep one option from passing for another: a search for
        // "--abrir" alone would also be met by "--abrir-fechar".
        EXPECT_NE(usage.find("  " + listed + " "), std::string::npos) << listed;
        // The name is passed without its value even when it takes one, which must still run, as a
        // missing value merely leaves the option without effect.
        EXPECT_EQ(CommandLine::forApp({"brimlet", std::string(option.name)}).answer, Answer::run) << listed;
    }
    for (const char* named : {"--help", "--version", "home, tray, clipboard", "idle, thinking, approval, done"})
        EXPECT_NE(usage.find(named), std::string::npos) << named;
    // The leading space and the closing comma, "?" or "=" make each entry match a whole command in
    // the list of links, not a piece of a longer word.
    for (const char* link : {"brimlet://open?tab=", " close,", " toggle,", " show,", " hide?minutes=", " timer/start?",
                             " timer/stop,", " awake?minutes=", " note?text=", " focus?state="})
        EXPECT_NE(usage.find(link), std::string::npos) << link;
}

TEST(CommandLine, theHelpersHelpListsEveryModeItRuns)
{
    const std::string usage = CommandLine::helperUsage();
    EXPECT_TRUE(usage.starts_with("uso: brimlet-hook "));
    // Each mode must be both listed in the help and accepted as the first argument, so removing it
    // from one side shows up here.
    for (const char* mode : {"--statusline", "--codex", "--copilot", "--cursor", "--gemini", "--opencode"}) {
        EXPECT_NE(usage.find(std::string("  ") + mode), std::string::npos) << mode;
        EXPECT_EQ(CommandLine::forHelper({"brimlet-hook", mode}).answer, Answer::run) << mode;
    }
    EXPECT_NE(usage.find("  config <comando> "), std::string::npos);
}

TEST(CommandLine, theVersionNamesTheProgramAndTheBuildsVersion)
{
    // The version comes from DiagnosticsCollector, so the command line and the diagnostics report
    // the same number; the text ends with a newline, ready to print.
    EXPECT_EQ(CommandLine::versionText("brimlet-hook"),
              "brimlet-hook " + std::string(DiagnosticsCollector::appVersion()) + "\n");
}
