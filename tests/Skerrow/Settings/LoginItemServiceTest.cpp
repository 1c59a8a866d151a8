/*
 * Checks how the start-with-the-session switch keeps two things in step: the autostart entry on
 * disk and the wish stored under `loginItem.wanted`. Building the service is already an action,
 * since an installed copy may then write or take over the entry. The tests therefore arrange the
 * file and the wish first, call `make`, and look at the disk, the preferences and `state()`
 * afterwards. The entry lies in a temporary home and the preferences in memory, both shared by the
 * services a test builds.
 */
#include "Skerrow/Settings/LoginItemService.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <filesystem>

using namespace skerrow;
namespace fs = std::filesystem;

class LoginItemServiceTest : public testing::Test {
protected:
    // The executable goes in twice: to the entry, which writes it on the `Exec` line, and to the
    // service, which judges from it whether this copy is installed. The home path is what lets a
    // copy in `.local/bin` under the temporary home count as installed.
    std::unique_ptr<LoginItemService> make(const std::string& executable)
    {
        return std::make_unique<LoginItemService>(preferences, AutostartEntry(autostart.string(), executable),
                                                  executable, home.path().string());
    }

    test::TempHome home;
    // Only paths are made here, no folder or file, so a test starts with no entry. They are
    // derived from `home` and have to be declared after it.
    fs::path autostart = home.path() / "config" / "autostart";
    fs::path entry = autostart / "brimlet.desktop";
    MemoryPreferences preferences;
};

TEST_F(LoginItemServiceTest, switchingWritesOrRemovesTheAutostartEntryAndStoresTheWish)
{
    const auto service = make("/work/build/bin/brimlet");
    EXPECT_EQ(service->state(), LoginItemState::disabled);
    EXPECT_FALSE(preferences.boolean("loginItem.wanted")) << "a copy outside the installed folders is not repaired";

    service->set(true);
    EXPECT_EQ(service->state(), LoginItemState::enabled);
    EXPECT_EQ(preferences.boolean("loginItem.wanted"), true);
    EXPECT_THAT(test::readFile(entry), testing::HasSubstr("Exec=\"/work/build/bin/brimlet\"\n"));

    service->set(false);
    EXPECT_EQ(service->state(), LoginItemState::disabled);
    EXPECT_EQ(preferences.boolean("loginItem.wanted"), false);
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_EQ(service->lastError(), std::nullopt);
}

TEST_F(LoginItemServiceTest, aRefusedChangeShowsWhyAndTheRealState)
{
    // A plain file where the folder belongs makes the write fail whatever rights the tests run
    // with, which removing permissions would not do for root.
    test::writeFile(autostart, "not a folder");
    const auto service = make("/usr/bin/brimlet");
    service->set(true);
    ASSERT_TRUE(service->lastError());
    EXPECT_THAT(*service->lastError(), testing::StartsWith("O sistema recusou: "));
    // The state follows the disk and not the request: no entry was written, so the switch shows
    // off.
    EXPECT_EQ(service->state(), LoginItemState::disabled);
    test::takeWarnings();
}

TEST_F(LoginItemServiceTest, anInstalledCopyRegistersItselfAgainWhenTheUserWantedIt)
{
    // `wanted` is what is stored before the start, with `nullopt` for no key at all. `registered`
    // is whether building the service alone leaves an entry, as `set` is not called here.
    struct Case {
        const char* name;
        std::string executable;
        std::optional<bool> wanted;
        bool registered;
        std::optional<bool> storedAfter;
    };
    const std::string local = home.path().string() + "/.local/bin/brimlet";
    const Case cases[] = {
        {"installed, wanted", "/usr/bin/brimlet", true, true, true},
        {"installed under the home, wanted", local, true, true, true},
        {"installed, not wanted", "/usr/local/bin/brimlet", false, false, false},
        {"installed, no wish yet", "/opt/brimlet/brimlet", std::nullopt, false, false},
        {"a build folder, wanted", "/tmp/build/brimlet", true, false, true},
        {"no known program", "", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one home and one set of preferences, so both are cleared before the
        // service is built; an entry left by the case before would pass for a registration. For "a
        // build folder, wanted" the start then writes nothing: no entry, state disabled, and the
        // wish still true.
        fs::remove(entry);
        preferences.remove("loginItem.wanted");
        if (c.wanted) preferences.set("loginItem.wanted", *c.wanted);
        const auto service = make(c.executable);
        EXPECT_EQ(fs::exists(entry), c.registered);
        EXPECT_EQ(preferences.boolean("loginItem.wanted"), c.storedAfter);
        // An empty program comes first: with nothing to start, the state is unavailable even
        // though the wish is stored as true.
        EXPECT_EQ(service->state(), c.executable.empty() ? LoginItemState::unavailable
                                    : c.registered       ? LoginItemState::enabled
                                                         : LoginItemState::disabled);
    }
}

TEST_F(LoginItemServiceTest, anInstalledCopyTakesOverAnEntryThatStartsABuildOrAProgramThatIsGone)
{
    const std::string local = home.path().string() + "/.local/bin/brimlet";
    const std::string clone = home.path().string() + "/brimlet/build/ci/bin/brimlet";
    // Both programs must exist and be executable, because an entry naming a program that is gone
    // is taken over. Without the file at `local`, "another installed copy" would not be left
    // alone.
    for (const std::string& program : {local, clone}) {
        test::writeFile(program, "#!/bin/sh\n");
        fs::permissions(program, fs::perms::owner_all);
    }
    struct Case {
        const char* name;
        std::string running;
        std::string entry;  ///< the entry's text before the start
        bool rewritten;  ///< it starts the running program after
    };
    // Who runs matters as much as what the entry names: `/usr/bin/brimlet` replaces an entry for
    // the missing `/usr/local/bin/brimlet`, while the clone leaves that same entry as it is.
    // `/usr//bin/./brimlet` names the same path as `/usr/bin/brimlet`, so its text stays
    // untouched.
    const Case cases[] = {
        {"a build in a clone", "/usr/bin/brimlet", AutostartEntry::text(clone), true},
        {"a copy since removed", "/usr/bin/brimlet", AutostartEntry::text("/usr/local/bin/brimlet"), true},
        {"a foreign entry that starts no path", "/usr/bin/brimlet", "[Desktop Entry]\nName=Brimlet\n", true},
        {"another installed copy", "/usr/bin/brimlet", AutostartEntry::text(local), false},
        {"this one", "/usr/bin/brimlet", AutostartEntry::text("/usr/bin/brimlet"), false},
        {"this one, written otherwise", "/usr/bin/brimlet", "[Desktop Entry]\nExec=/usr//bin/./brimlet\n", false},
        {"started from the clone itself", clone, AutostartEntry::text("/usr/local/bin/brimlet"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preferences.set("loginItem.wanted", true);
        test::writeFile(entry, c.entry);
        const auto service = make(c.running);
        // An entry left alone must keep its exact text, not merely start the same program.
        EXPECT_EQ(test::readFile(entry), c.rewritten ? AutostartEntry::text(c.running) : c.entry);
        EXPECT_EQ(service->state(), LoginItemState::enabled);
    }

    // An entry the user switched off stays off, whatever it names.
    const std::string hidden = AutostartEntry::text(clone) + "Hidden=true\n";
    test::writeFile(entry, hidden);
    preferences.set("loginItem.wanted", false);
    const auto service = make("/usr/bin/brimlet");
    EXPECT_EQ(test::readFile(entry), hidden);
    EXPECT_EQ(service->state(), LoginItemState::disabled);
}
