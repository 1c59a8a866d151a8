/*
 * Runs the config commands against a file in a temporary home and compares the whole result: code,
 * output and error text. Code 0 goes with output alone, 2 with the usage text and 3 with a message
 * about the key, the value or the file. The tests then look at the disk, because the rules on it
 * matter as much: reading creates nothing, a refused change leaves the file alone, and a change to
 * an existing file first leaves a backup that undo can bring back.
 */
#include "SkerrowKit/Config/ConfigCommand.h"

#include "SkerrowKit/Config/SkerrowConfig.h"
#include "SkerrowKit/Support/UserFolders.h"
#include "tests/support/TestSupport.h"

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

// A fixed time keeps the runs repeatable. All changes in a test share this instant, so several
// backups made at the same time must still end up as separate files.
constexpr Date now{1740819907.25};

// GoogleTest builds a new fixture for each test, so no test sees another's file or backups. The
// home must be declared before file, whose initial value is taken from it.
struct ConfigCommandRun : ::testing::Test {
    test::TempHome home;
    fs::path file = home.dataFolder() / "config.json";

    ConfigCommand::Result run(std::vector<std::string> arguments) const
    {
        return ConfigCommand::run(arguments, file.string(), now);
    }
    // A failure has code 3 and no output, so a script that reads the output never takes an error
    // message for a value.
    ConfigCommand::Result failure(std::string error) const { return {3, "", std::move(error)}; }
    static ConfigCommand::Result ok(std::string output = "ok") { return {0, std::move(output), ""}; }
};

}  // namespace

TEST_F(ConfigCommandRun, wrongUsageGivesTheUsageText)
{
    const ConfigCommand::Result usage{2, "", std::string(ConfigCommand::usage)};
    // Commands are case-sensitive ("Get" is wrong), and a missing or surplus argument gives the
    // same result as an unknown command.
    for (const auto& arguments : std::vector<std::vector<std::string>>{{},
                                                                       {"help"},
                                                                       {"Get"},
                                                                       {"get", "openTab", "tabOrder"},
                                                                       {"set", "openTab"},
                                                                       {"set", "openTab", "home", "extra"},
                                                                       {"reset", "now"},
                                                                       {"undo", "1"}}) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        EXPECT_EQ(run(arguments), usage);
    }
    EXPECT_EQ(std::count(ConfigCommand::usage.begin(), ConfigCommand::usage.end(), '\n'), 8);
    // The data folder itself must not appear: wrong usage is refused before anything is written.
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

TEST_F(ConfigCommandRun, readingCommandsWithoutAFile)
{
    // A missing file counts as valid, and reading it yields the defaults, which is why get has
    // values to print below.
    EXPECT_EQ(run({"validate"}), ok());
    // Unlike get and reset, path tolerates an extra argument.
    EXPECT_EQ(run({"path", "ignored"}), ok(file.string()));
    EXPECT_EQ(run({"schema"}), ok(SkerrowConfig::describe()));
    EXPECT_EQ(run({"get"}), ok(test::readFixture("config/defaults.json")));
    EXPECT_EQ(run({"get", "usageAlert"}), ok("\"80\""));
    EXPECT_EQ(run({"get", "version"}), ok("1"));
    EXPECT_EQ(run({"get", "hiddenTabs"}), ok("[]"));
    // Keys are case-sensitive too. The message lists version among the valid keys because it can
    // be read; the list for set further down omits it.
    EXPECT_EQ(run({"get", "usagealert"}),
              failure("Chave desconhecida: usagealert. Chaves válidas: version, openTab, tabOrder, hiddenTabs, "
                      "homeWidgets, usageStyle, usageDisplay, usageWindows, usageSource, usageRenewal, usageColor, "
                      "usageAlert."));
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

TEST_F(ConfigCommandRun, pathIsTheLocationAsPassedEvenWhenALink)
{
    test::writeFile(home.path() / "real.json", R"({"version": 1})");
    fs::create_directories(file.parent_path());
    // The path printed is the link, not real.json behind it, so the user sees the location the
    // program was given.
    fs::create_symlink(home.path() / "real.json", file);
    EXPECT_EQ(run({"path"}), ok(file.string()));
}

TEST_F(ConfigCommandRun, setChangesOneValueBehindABackup)
{
    // Naming one tab is enough: "usage" moves to the front and the other six follow, so the stored
    // order still holds every tab.
    EXPECT_EQ(run({"set", "tabOrder", "usage"}), ok());
    EXPECT_EQ(run({"get", "tabOrder"}), ok(R"(["usage","home","tray","clipboard","sessions","timer","shortcuts"])"));
    // The first set created the file, so there was nothing to back up. The three successful sets
    // that follow each save the previous content, giving the 3 backups counted below.
    EXPECT_TRUE(SkerrowConfig::backups(file.string()).empty());
    EXPECT_EQ(run({"set", "hiddenTabs", ""}), ok());
    EXPECT_EQ(run({"set", "homeWidgets", "[]"}), ok());
    EXPECT_EQ(run({"get", "homeWidgets"}), ok("[]"));
    EXPECT_EQ(run({"set", "usageAlert", "95"}), ok());
    EXPECT_EQ(run({"get", "usageAlert"}), ok("\"95\""));
    EXPECT_EQ(SkerrowConfig::backups(file.string()).size(), 3u);

    EXPECT_EQ(run({"set", "usageAlert", "85"}),
              failure("Campo \"usageAlert\" inválido: \"85\". Valores válidos: nunca, 80, 95."));
    EXPECT_EQ(run({"set", "version", "2"}),
              failure("Chave inválida: version. Chaves que se alteram: openTab, tabOrder, hiddenTabs, homeWidgets, "
                      "usageStyle, usageDisplay, usageWindows, usageSource, usageRenewal, usageColor, usageAlert."));
    // Still 3: the two refused changes were rejected before a backup was made.
    EXPECT_EQ(SkerrowConfig::backups(file.string()).size(), 3u);

    // Undo takes back the last change alone: usageAlert returns from "95" to "80", while
    // homeWidgets keeps the empty list set before it.
    EXPECT_EQ(run({"undo"}), ok());
    EXPECT_EQ(run({"get", "usageAlert"}), ok("\"80\""));
    EXPECT_EQ(run({"get", "homeWidgets"}), ok("[]"));
}

TEST_F(ConfigCommandRun, aBrokenFileBlocksReadingAndSetButResetKeepsItAsABackup)
{
    const std::string broken = R"({"version": 1, "usageColor": "azul"})";
    test::writeFile(file, broken);
    // The same fault is expected from reading and from set, even when set would supply a valid
    // value for the very field that is wrong: the file must be readable before it can be changed.
    const auto fault = failure("Campo \"usageColor\" inválido: \"azul\". Valores válidos: faixa, ritmo, neutra.");
    EXPECT_EQ(run({"validate"}), fault);
    EXPECT_EQ(run({"get"}), fault);
    EXPECT_EQ(run({"get", "usageColor"}), fault);
    EXPECT_EQ(run({"set", "usageColor", "ritmo"}), fault);
    EXPECT_EQ(test::readFile(file), broken);
    EXPECT_TRUE(SkerrowConfig::backups(file.string()).empty());

    // Reset is the way out of a broken file, as it does not need to read it as valid. It saves the
    // old text byte for byte, so nothing the user wrote is lost.
    EXPECT_EQ(run({"reset"}), ok());
    EXPECT_EQ(run({"validate"}), ok());
    const auto backups = SkerrowConfig::backups(file.string());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(test::readFile(file.parent_path() / backups.front()), broken);

    // Undo brings the broken text back although it is invalid. A second undo finds nothing earlier
    // and says so.
    EXPECT_EQ(run({"undo"}), ok());
    EXPECT_EQ(test::readFile(file), broken);
    EXPECT_EQ(run({"undo"}), failure("Não há mudança anterior para desfazer."));
}
