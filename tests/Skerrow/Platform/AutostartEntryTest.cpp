/*
 * Checks the desktop entry that starts the program at login, first as text and then as a file in a
 * temporary home. The text side builds an entry for a program path, decides whether an entry is
 * enabled, and reads the program back out of its Exec line. The file side registers, reports and
 * removes the entry through one AutostartEntry object. register_() and unregister() return
 * something that is true on an error, so EXPECT_FALSE on them means success.
 */
#include "Skerrow/Platform/AutostartEntry.h"

#include "tests/support/TestSupport.h"

#include <filesystem>

using namespace skerrow;
namespace fs = std::filesystem;

TEST(AutostartEntry, theExecLineQuotesWhatTheDesktopFormatReserves)
{
    struct Case {
        const char* path;
        const char* exec;
    };
    // Two layers of escaping add up, one for the quoted argument and one for the string value. A
    // `$`, backtick or double quote therefore gets two backslashes, and a single backslash becomes
    // four. A percent sign is doubled, as a lone one would start a field code.
    const Case cases[] = {
        {"/usr/bin/brimlet", R"("/usr/bin/brimlet")"},
        {"/home/a b/bin/brimlet", R"("/home/a b/bin/brimlet")"},
        {"/opt/$x/`y`/\"z\"/brimlet", R"("/opt/\\$x/\\`y\\`/\\"z\\"/brimlet")"},
        {"/opt/back\\slash/100%/brimlet", R"("/opt/back\\\\slash/100%%/brimlet")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(AutostartEntry::quotedExec(c.path), c.exec);
    }
}

// Only keys in the [Desktop Entry] group decide. Hidden=true in an action's group changes nothing,
// and text without the main group is not an enabled entry at all.
TEST(AutostartEntry, anEntryCountsUnlessItIsHiddenOrSwitchedOff)
{
    const std::string ours = AutostartEntry::text("/usr/bin/brimlet");
    EXPECT_TRUE(AutostartEntry::isEnabled(ours));
    EXPECT_FALSE(AutostartEntry::isEnabled(ours + "Hidden=true\n"));
    EXPECT_FALSE(AutostartEntry::isEnabled("[Desktop Entry]\nExec=x\nX-GNOME-Autostart-enabled=false\n"));
    EXPECT_TRUE(AutostartEntry::isEnabled("[Desktop Entry]\nExec=x\n[Desktop Action a]\nHidden=true\n"));
    EXPECT_TRUE(AutostartEntry::isEnabled("# comment\n[Desktop Entry]\n Hidden = false \n"));
    EXPECT_FALSE(AutostartEntry::isEnabled("Exec=x\n"));
    EXPECT_FALSE(AutostartEntry::isEnabled(""));
}

TEST(AutostartEntry, registeringWritesTheEntryAndUnregisteringRemovesIt)
{
    test::TempHome home;
    const fs::path folder = home.path() / "config" / "autostart";
    AutostartEntry entry(folder.string(), "/usr/bin/brimlet");
    EXPECT_FALSE(entry.isRegistered());
    EXPECT_FALSE(entry.unregister()) << "an absent entry is no error";

    EXPECT_FALSE(entry.register_());
    EXPECT_EQ(entry.path(), (folder / "brimlet.desktop").string());
    EXPECT_EQ(test::readFile(entry.path()), AutostartEntry::text("/usr/bin/brimlet"));
    EXPECT_TRUE(entry.isRegistered());
    // The mode is 0644: the owner may write, everyone may read, and nobody may execute.
    EXPECT_EQ(fs::status(entry.path()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    EXPECT_FALSE(entry.unregister());
    EXPECT_FALSE(fs::exists(entry.path()));

    // A line break in the path would end the Exec line early and start a new one, so registering
    // fails and writes no file.
    EXPECT_TRUE(AutostartEntry(folder.string(), "/usr/bin/brim\nlet").register_());
    EXPECT_FALSE(fs::exists(entry.path()));
}

TEST(AutostartEntry, theStartedProgramIsTheExecLinesFirstWordUnquoted)
{
    for (const char* path : {"/usr/bin/brimlet", "/home/a b/bin/brimlet", "/opt/$x/`y`/\"z\"/brimlet",
                             "/opt/back\\slash/100%/brimlet", "/home/ana/código/brimlet"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(AutostartEntry::program(AutostartEntry::text(path)), path) << "what we write reads back";
    }
    struct Case {
        const char* text;
        std::optional<std::string> program;
    };
    // String escapes are undone before the line is split into words, so `\s` becomes a space that
    // survives only inside quotes. An unclosed quote, an empty or absent Exec, or one outside the
    // main group gives no program.
    const Case cases[] = {
        {"[Desktop Entry]\nExec=brimlet --quiet\n", "brimlet"},
        {"[Desktop Entry]\nExec=/usr/bin/brimlet %u\n", "/usr/bin/brimlet"},
        {"[Desktop Entry]\nExec=\"/home/a b/brimlet\" --x\n", "/home/a b/brimlet"},
        {"[Desktop Entry]\nExec=\"/home/a\\sb/brimlet\"\n", "/home/a b/brimlet"},
        {"[Desktop Entry]\nExec=/home/a\\sb/brimlet\n", "/home/a"},  // an unquoted \s still parts words
        {"[Desktop Action x]\nExec=/other\n[Desktop Entry]\nExec=/usr/bin/brimlet\n", "/usr/bin/brimlet"},
        {"[Desktop Entry]\nExec=\"/usr/bin/brimlet\n", std::nullopt},
        {"[Desktop Entry]\nExec=\n", std::nullopt},
        {"[Desktop Entry]\nName=Brimlet\n", std::nullopt},
        {"Exec=/usr/bin/brimlet\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AutostartEntry::program(c.text), c.program);
    }

    test::TempHome home;
    AutostartEntry entry((home.path() / "autostart").string(), "/usr/bin/brimlet");
    // With no entry on disk there is no program to name, which is not the same as an empty one.
    EXPECT_EQ(entry.startedProgram(), std::nullopt);
    ASSERT_FALSE(entry.register_());
    EXPECT_EQ(entry.startedProgram(), "/usr/bin/brimlet");
}
