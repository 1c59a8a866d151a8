/*
 * Runs SkerrowConfig's disk operations on real files in a temporary home: write, backup, undo,
 * load and lock. The ConfigFiles fixture gives each test a new home and the config path inside it.
 * A write over an existing file first keeps the old content as a backup beside it, and undo puts
 * the newest backup back and uses it up. Times are passed in as stampedNow plus an offset, so the
 * backup names can be written out in the tests. Failures are compared by their message text
 * through messageOf.
 */
#include "SkerrowKit/Config/SkerrowConfig.h"

#include "SkerrowKit/Support/UserFolders.h"
#include "tests/support/ConfigFolder.h"
#include "tests/support/FileLocks.h"
#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

/// 2025-03-01T09:05:07.250Z
constexpr Date stampedNow{1740819907.25};

// A step that does not throw gives "(no failure)", so a test that expects a message fails instead
// of passing unnoticed.
std::string messageOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return "(no failure)";
}

SkerrowConfig withAlert(UsageGlanceAlert alert)
{
    SkerrowConfig config;
    config.usageGlance.alert = alert;
    return config;
}

// The order of the members matters: home is built first, because folder is computed from it and
// url from the environment after that.
struct ConfigFiles : ::testing::Test {
    test::TempHome home;
    fs::path folder = home.dataFolder();
    std::string url = SkerrowConfig::defaultURL(UserFolders::fromEnvironment());

    std::vector<std::string> backups() const { return SkerrowConfig::backups(url); }
};

}  // namespace

TEST_F(ConfigFiles, theFirstWriteMakesThePrivateFolderTheFileAndTheLockButNoBackup)
{
    // Checked before any write, and with ASSERT, so that the test stops here if the path from the
    // environment is not the one in the temporary home.
    ASSERT_EQ(url, (folder / "config.json").string());
    SkerrowConfig::write(withAlert(UsageGlanceAlert::nunca), url, stampedNow);

    EXPECT_EQ(test::modeOf(folder), 0700u);
    EXPECT_EQ(test::modeOf(folder.parent_path()), 0700u);
    EXPECT_EQ(test::modeOf(folder / "config.json"), 0600u);
    EXPECT_EQ(test::readFile(folder / "config.json"), withAlert(UsageGlanceAlert::nunca).encoded());
    EXPECT_TRUE(backups().empty());
    EXPECT_FALSE(SkerrowConfig::hasBackup(url));
    // The lock file carries no content; it exists to be locked, and it has the same private mode
    // as the configuration.
    EXPECT_EQ(test::modeOf(folder / "config.json.lock"), 0600u);
    EXPECT_EQ(fs::file_size(folder / "config.json.lock"), 0u);
    EXPECT_TRUE(test::strayConfigFiles(folder).empty());

    // The lock file has to outlive each write. Were it deleted and made again, a waiting writer
    // could hold a lock on the old inode while another locks the new one.
    SkerrowConfig::write(SkerrowConfig(), url, stampedNow);
    EXPECT_TRUE(fs::exists(folder / "config.json.lock"));
    EXPECT_EQ(SkerrowConfig::load(url), SkerrowConfig());
}

TEST_F(ConfigFiles, backupsOfOneMomentGetCountersAndOnlyTheTenNewestRemain)
{
    SkerrowConfig::write(SkerrowConfig(), url, stampedNow);
    // The first write had nothing to back up, so these three give three backups. They share one
    // stamp: the first takes the plain name and the next two get -001 and -002.
    for (int i = 0; i < 3; ++i) SkerrowConfig::write(SkerrowConfig(), url, stampedNow);
    EXPECT_EQ(backups(), (std::vector<std::string>{
                             "config.json.skerrow-backup-2025-03-01T09:05:07.250Z",
                             "config.json.skerrow-backup-2025-03-01T09:05:07.250Z-001",
                             "config.json.skerrow-backup-2025-03-01T09:05:07.250Z-002",
                         }));

    // Twelve writes over an existing file: the ten newest backups remain, each with what the file held before.
    fs::remove_all(folder);
    const std::array alerts = {UsageGlanceAlert::nunca, UsageGlanceAlert::oitenta, UsageGlanceAlert::noventaECinco};
    // Write 0 makes the file and writes 1 to 12 each leave a backup, stamped .251 to .262.
    // Dropping the two oldest leaves .253 to .262.
    for (int i = 0; i < 13; ++i) {
        SkerrowConfig::write(withAlert(alerts[static_cast<std::size_t>(i) % 3]), url, stampedNow + i * 0.001);
    }
    const auto kept = backups();
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.front(), "config.json.skerrow-backup-2025-03-01T09:05:07.253Z");
    EXPECT_EQ(kept.back(), "config.json.skerrow-backup-2025-03-01T09:05:07.262Z");
    // The newest backup was made by write 12 and holds what write 11 had stored, so its alert is
    // alerts[11 % 3] = alerts[2], noventaECinco.
    EXPECT_EQ(SkerrowConfig::parse(test::readFile(folder / kept.back())), withAlert(alerts[11 % 3]));
    EXPECT_TRUE(test::strayConfigFiles(folder).empty());
}

TEST_F(ConfigFiles, theFilesModeIsKeptThroughWritesAndUndo)
{
    test::writeFile(folder / "config.json", R"({"version": 1})");
    // 0644 differs from the 0600 a new file gets, which shows that the mode is carried over and
    // not set afresh.
    fs::permissions(folder / "config.json", fs::perms(0644));
    SkerrowConfig::write(withAlert(UsageGlanceAlert::nunca), url, stampedNow);
    EXPECT_EQ(test::modeOf(folder / "config.json"), 0644u);
    // The backup has the mode too, so undo can bring back both content and mode.
    EXPECT_EQ(test::modeOf(folder / backups().front()), 0644u);
    SkerrowConfig::undo(url);
    EXPECT_EQ(test::modeOf(folder / "config.json"), 0644u);
    EXPECT_EQ(test::readFile(folder / "config.json"), R"({"version": 1})");
}

TEST_F(ConfigFiles, aLinkedFileKeepsItsLinkAndItsTargetIsReplaced)
{
    const fs::path dotfiles = home.path() / "dotfiles";
    test::writeFile(dotfiles / "brimlet.json", R"({"version": 1, "openTab": "lastUsed"})");
    fs::create_directories(folder);
    // A relative link is resolved from the folder that holds it, not from the working directory of
    // the process.
    fs::create_symlink("../../dotfiles/brimlet.json", folder / "config.json");

    EXPECT_EQ(SkerrowConfig::load(url).openTab, OpenTabPreference::lastUsed);
    SkerrowConfig::write(withAlert(UsageGlanceAlert::nunca), url, stampedNow);
    EXPECT_TRUE(fs::is_symlink(folder / "config.json"));
    EXPECT_EQ(SkerrowConfig::load(url), withAlert(UsageGlanceAlert::nunca));
    // Lock and backup belong beside the target, so the folder with the link gains no files.
    EXPECT_EQ(test::namesIn(folder), std::vector<std::string>{"config.json"});
    EXPECT_EQ(test::namesIn(dotfiles), (std::vector<std::string>{
                                           "brimlet.json",
                                           "brimlet.json.lock",
                                           "brimlet.json.skerrow-backup-2025-03-01T09:05:07.250Z",
                                       }));
    SkerrowConfig::undo(url);
    EXPECT_TRUE(fs::is_symlink(folder / "config.json"));
    EXPECT_EQ(SkerrowConfig::load(url).openTab, OpenTabPreference::lastUsed);

    // A link to a file not made yet: the first write makes its target.
    fs::remove(folder / "config.json");
    fs::create_symlink(dotfiles / "later" / "brimlet.json", folder / "config.json");
    // A link whose target does not exist reads as a missing file, which means the defaults and no
    // error.
    EXPECT_EQ(SkerrowConfig::load(url), SkerrowConfig());
    SkerrowConfig::write(SkerrowConfig(), url, stampedNow);
    EXPECT_TRUE(fs::is_symlink(folder / "config.json"));
    EXPECT_EQ(test::modeOf(dotfiles / "later"), 0700u);
    EXPECT_EQ(SkerrowConfig::load(url), SkerrowConfig());
}

TEST_F(ConfigFiles, undoWalksBackOneBackupPerCall)
{
    const std::array alerts = {UsageGlanceAlert::nunca, UsageGlanceAlert::oitenta, UsageGlanceAlert::noventaECinco};
    SkerrowConfig::write(SkerrowConfig(), url, stampedNow);
    // After four writes the three backups hold, from oldest to newest, the defaults, nunca and
    // oitenta; the file itself holds noventaECinco.
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        SkerrowConfig::write(withAlert(alerts[i]), url, stampedNow + double(i));
    }
    ASSERT_EQ(backups().size(), 3u);

    SkerrowConfig::undo(url);
    EXPECT_EQ(SkerrowConfig::load(url), withAlert(alerts[1]));
    // Undo consumes the backup it restores and makes none of its own. Otherwise a second undo
    // would return to the content just undone.
    EXPECT_EQ(backups().size(), 2u);
    SkerrowConfig::undo(url);
    EXPECT_EQ(SkerrowConfig::load(url), withAlert(alerts[0]));
    SkerrowConfig::undo(url);
    EXPECT_EQ(SkerrowConfig::load(url), SkerrowConfig());
    EXPECT_EQ(messageOf([&] { SkerrowConfig::undo(url); }), "Não há mudança anterior para desfazer.");
    EXPECT_EQ(SkerrowConfig::load(url), SkerrowConfig());

    // A write after an undo backs up the restored content, so the next undo comes back to it.
    SkerrowConfig::write(withAlert(UsageGlanceAlert::nunca), url, stampedNow + 10);
    SkerrowConfig::undo(url);
    EXPECT_EQ(SkerrowConfig::load(url), SkerrowConfig());

    // Undo restores a backup as it is, valid or not.
    test::writeFile(folder / "config.json", "quebrado");
    // A write does not need the old content to be valid: the broken text is backed up as it stands
    // and then replaced.
    SkerrowConfig::write(SkerrowConfig(), url, stampedNow + 20);
    SkerrowConfig::undo(url);
    EXPECT_EQ(test::readFile(folder / "config.json"), "quebrado");
    EXPECT_TRUE(test::strayConfigFiles(folder).empty());
}

TEST_F(ConfigFiles, bytesThatFailValidationTouchNothing)
{
    // Validation comes before any disk work, so a refused write does not even create the folder.
    EXPECT_EQ(messageOf([&] { SkerrowConfig::write(R"({"version": 1, "openTab": "agenda"})", url, stampedNow); }),
              "Campo \"openTab\" inválido: \"agenda\". Valores válidos: home, lastUsed.");
    EXPECT_FALSE(fs::exists(folder));

    // Valid bytes are written in the configuration's own form.
    const SkerrowConfig written = SkerrowConfig::write(R"({"version":1,"usageAlert":95})", url, stampedNow);
    EXPECT_EQ(written.usageGlance.alert, UsageGlanceAlert::noventaECinco);
    EXPECT_EQ(test::readFile(folder / "config.json"), written.encoded());
}

TEST_F(ConfigFiles, readingFailuresAreNamed)
{
    // A missing file means defaults, but a path that exists and cannot be read is an error.
    // Falling back to defaults there would hide the user's settings.
    EXPECT_EQ(SkerrowConfig::load(url), SkerrowConfig());
    fs::create_directories(folder / "config.json");
    EXPECT_EQ(messageOf([&] { SkerrowConfig::load(url); }), "Não consegui ler config.json.");
    fs::remove(folder / "config.json");
    fs::create_symlink("config.json", folder / "config.json");  // a loop
    EXPECT_EQ(messageOf([&] { SkerrowConfig::load(url); }), "Não consegui ler config.json.");
}

TEST_F(ConfigFiles, aLockFileThatIsNotOursIsRefused)
{
    fs::create_directories(folder);
    const std::string refused = "Não consegui criar a trava de config.json.";
    const auto body = [] { return 1; };

    // The link leads to a path that does not exist. Opening it by following the link would create
    // a file there, which the check on "elsewhere" rules out.
    fs::create_symlink(home.path() / "elsewhere", folder / "config.json.lock");
    EXPECT_EQ(messageOf([&] { SkerrowConfig::withLock(url, body); }), refused);
    EXPECT_FALSE(fs::exists(home.path() / "elsewhere"));
    fs::remove(folder / "config.json.lock");

    fs::create_directory(folder / "config.json.lock");
    EXPECT_EQ(messageOf([&] { SkerrowConfig::withLock(url, body); }), refused);
    fs::remove(folder / "config.json.lock");

    // Owned by someone else: the owner check is handed another user, since tests may run as root.
    EXPECT_EQ(messageOf([&] { SkerrowConfig::withLock(url, body, SkerrowConfig::currentUser() + 1); }), refused);
    // With the default owner the same call succeeds and hands back the body's result, so the
    // refusals above came from the lock file and its owner.
    EXPECT_EQ(SkerrowConfig::withLock(url, body), 1);
}

TEST_F(ConfigFiles, theLockIsReleasedWhenTheBodyFailsAndExcludesOtherThreads)
{
    EXPECT_EQ(messageOf([&] { SkerrowConfig::withLock(url, [] { throw ConfigError("falhou"); }); }), "falhou");
    // flock locks belong to an open file description, so this separate open would conflict with a
    // lock still held, even inside one process. LOCK_NB makes that a failure instead of a hang.
    const int fd = ::open((folder / "config.json.lock").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::flock(fd, LOCK_UN);
    ::close(fd);

    std::mutex order;
    std::vector<std::string> events;
    const auto note = [&](std::string event) {
        std::lock_guard guard(order);
        events.push_back(std::move(event));
    };
    std::thread second;
    SkerrowConfig::withLock(url, [&] {
        // Started while this thread holds the lock. Waiting until the second writer is seen
        // blocked proves that it really competed; without the wait, the expected order could come
        // about by late scheduling alone.
        second = std::thread([&] { SkerrowConfig::withLock(url, [&] { note("second writer"); }); });
        EXPECT_TRUE(test::waitForBlockedLock(folder / "config.json.lock", ::getpid()));
        note("first writer done");
    });
    // Joined after withLock returns: a join inside the body would wait for a thread that is itself
    // waiting for this lock.
    second.join();
    EXPECT_EQ(events, (std::vector<std::string>{"first writer done", "second writer"}));
}
