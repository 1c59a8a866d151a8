// The real helper's "config" command against real files: streams, exit codes, a second writer, kills and a full disk.
#include "SkerrowKit/Config/ConfigCommand.h"
#include "SkerrowKit/Config/SkerrowConfig.h"
#include "SkerrowKit/Support/UserFolders.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ConfigFolder.h"
#include "tests/support/FileLocks.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <fcntl.h>
#include <random>
#include <sys/mount.h>
#include <unistd.h>

using namespace skerrow;
using namespace std::chrono_literals;
using test::ChildProcess;
namespace fs = std::filesystem;

namespace {

const std::string helper = BRIMLET_HOOK_PATH;

// What a run left behind. config() puts -1 and "still running" here when the child outlives its
// wait, so a hung helper shows up as a failed check on the code.
struct Finished {
    int code;
    std::string output;
    std::string error;
};

// Starts the helper without waiting for it, so that a test can hold a lock or kill the child
// meanwhile. {"get"} becomes the command line "helper config get", with an empty input. Error
// output is captured whatever the options say, because config() and the tests read it.
std::unique_ptr<ChildProcess> startConfig(std::vector<std::string> words, ChildProcess::Options options = {})
{
    words.insert(words.begin(), {helper, "config"});
    options.captureErrorOutput = true;
    return std::make_unique<ChildProcess>(std::move(words), "", std::move(options));
}

// Runs the command to its end, waiting 30 seconds at most. Use startConfig() instead where
// something has to happen while the child runs.
Finished config(std::vector<std::string> words, ChildProcess::Options options = {})
{
    const auto child = startConfig(std::move(words), std::move(options));
    if (!child->finish(30s)) return {-1, "", "still running"};
    return {child->exitCode(), child->output(), child->errorOutput()};
}

// Reads the environment at each call, so it has to be called after TempHome and after a change of
// XDG_DATA_HOME, as in the full disk test.
std::string configURL() { return SkerrowConfig::defaultURL(UserFolders::fromEnvironment()); }

}  // namespace

TEST(ConfigCommandProcess, printsResultsOnTheirStreamsWithTheirExitCodes)
{
    test::TempHome home;
    // A missing subcommand is a usage error, code 2 on the error stream. The refusals further
    // down, where the command was understood, give 3.
    const Finished usage = config({});
    EXPECT_EQ(usage.code, 2);
    EXPECT_EQ(usage.output, "");
    EXPECT_EQ(usage.error, std::string(ConfigCommand::usage) + "\n");

    const Finished path = config({"path"});
    EXPECT_EQ(path.code, 0);
    EXPECT_EQ(path.output, (home.dataFolder() / "config.json").string() + "\n");

    const Finished set = config({"set", "usageAlert", "95"});
    EXPECT_EQ(set.code, 0);
    EXPECT_EQ(set.output, "ok\n");
    EXPECT_EQ(set.error, "");
    // Without a field name, "get" prints the file's own bytes and a newline, so the comparison is
    // with the file and not with a fresh encoding.
    const Finished get = config({"get"});
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.output, test::readFile(home.dataFolder() / "config.json") + "\n");
    EXPECT_EQ(config({"get", "usageAlert"}).output, "\"95\"\n");

    // 85 is a number but not one of the listed choices. The refusal must leave 95 in the file,
    // which the undo below depends on.
    const Finished invalid = config({"set", "usageAlert", "85"});
    EXPECT_EQ(invalid.code, 3);
    EXPECT_EQ(invalid.output, "");
    EXPECT_EQ(invalid.error, "Campo \"usageAlert\" inválido: \"85\". Valores válidos: nunca, 80, 95.\n");

    // The first set had no file to back up and the refused 85 wrote nothing, so "nunca" makes the
    // only backup, the one with 95. The first undo uses it up and the second finds none; an undo
    // is not itself a change that can be undone.
    EXPECT_EQ(config({"set", "usageAlert", "nunca"}).code, 0);
    EXPECT_EQ(config({"undo"}).code, 0);
    EXPECT_EQ(config({"get", "usageAlert"}).output, "\"95\"\n");
    const Finished nothingLeft = config({"undo"});
    EXPECT_EQ(nothingLeft.code, 3);
    EXPECT_EQ(nothingLeft.error, "Não há mudança anterior para desfazer.\n");
    // Settings are for their owner alone: no group or other bits on the folder or on the file.
    EXPECT_EQ(test::modeOf(home.dataFolder()), 0700u);
    EXPECT_EQ(test::modeOf(home.dataFolder() / "config.json"), 0600u);
}

// A hand-made file nested past the reader's limit is an invalid file like any other, not a crash of the helper.
TEST(ConfigCommandProcess, aFileNestedTooDeepIsInvalidAndLeftAlone)
{
    test::TempHome home;
    // The object around the nesting is well formed, so depth is the one thing wrong with it.
    const std::string deep = R"({"version": 1, "openTab": )" + test::nestedJSON(30000) + "}";
    test::writeFile(home.dataFolder() / "config.json", deep);
    const std::string notAnObject = "O arquivo precisa ser um objeto JSON, como {\"version\": 1}.\n";
    // The first entry names its type so that the type of the list can be deduced; the bare braces
    // after it convert to it. Two commands that read and one that would write must all refuse
    // alike.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"validate"}, {"get"}, {"set", "openTab", "home"}}) {
        SCOPED_TRACE(words.front());
        const Finished finished = config(words);
        EXPECT_EQ(finished.code, 3);
        EXPECT_EQ(finished.output, "");
        EXPECT_EQ(finished.error, notAnObject);
    }
    EXPECT_EQ(test::readFile(home.dataFolder() / "config.json"), deep);
    // A value given on the command line goes through the same reader.
    test::writeFile(home.dataFolder() / "config.json", R"({"version": 1})");
    // The file is valid this time, so the code 3 comes from the value, and the old content must
    // survive the refused set.
    const Finished deepValue = config({"set", "hiddenTabs", test::nestedJSON(30000)});
    EXPECT_EQ(deepValue.code, 3);
    EXPECT_EQ(test::readFile(home.dataFolder() / "config.json"), R"({"version": 1})");
}

// The write has to go to the link's target. Renaming a new file over config.json itself would
// replace the link by a regular file and leave the one in dotfiles out of date.
TEST(ConfigCommandProcess, aLinkedFileKeepsItsLink)
{
    test::TempHome home;
    test::writeFile(home.path() / "dotfiles" / "brimlet.json", R"({"version": 1})");
    fs::create_directories(home.dataFolder());
    fs::create_symlink(home.path() / "dotfiles" / "brimlet.json", home.dataFolder() / "config.json");
    EXPECT_EQ(config({"set", "openTab", "lastUsed"}).code, 0);
    EXPECT_TRUE(fs::is_symlink(home.dataFolder() / "config.json"));
    // Loading follows the link, so this reads what was written to the target, while "path" below
    // still answers with the link's own place.
    EXPECT_EQ(SkerrowConfig::load(configURL()).openTab, OpenTabPreference::lastUsed);
    EXPECT_EQ(config({"path"}).output, (home.dataFolder() / "config.json").string() + "\n");
}

TEST(ConfigCommandProcess, aSecondWriterWaitsForTheLockAndBacksUpTheFirstWritersContent)
{
    test::TempHome home;
    const std::string url = configURL();
    // Gives the first writer something to back up. This write finds no file yet and so leaves no
    // backup.
    SkerrowConfig::write(SkerrowConfig(), url, Date{1740819907});
    SkerrowConfig first;
    first.hiddenTabs = {IslandTab::tray};
    // Declared outside the block because the child must outlive the lock: it is started while the
    // lock is held and finishes after the block lets it go.
    std::unique_ptr<ChildProcess> second;
    {
        const SkerrowConfig::Lock lock(url, SkerrowConfig::currentUser());
        second = startConfig({"set", "usageAlert", "95"});
        // The second writer must be seen waiting before the first one writes. Otherwise it might
        // not have reached the lock yet, and the test would pass without any contention.
        ASSERT_TRUE(test::waitForBlockedLock(home.dataFolder() / "config.json.lock", second->pid()));
        // Reading takes no lock.
        EXPECT_EQ(config({"get", "usageAlert"}).output, "\"80\"\n");
        SkerrowConfig::writeUnlocked(first, url, Date{1740819908});
    }
    ASSERT_TRUE(second->finish(30s));
    EXPECT_EQ(second->exitCode(), 0) << second->errorOutput();

    // Both changes must be there. A second writer that read the file before it got the lock would
    // write the old hiddenTabs back over the first writer's.
    SkerrowConfig expected = first;
    expected.usageGlance.alert = UsageGlanceAlert::noventaECinco;
    EXPECT_EQ(SkerrowConfig::load(url), expected);
    // One backup holds the default file, made by the first writer, and the newest holds the first
    // writer's content, made by the second.
    const auto backups = SkerrowConfig::backups(url);
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(test::readFile(home.dataFolder() / backups.back()), first.encoded());
}

TEST(ConfigCommandProcess, aLockFileThatIsALinkIsRefused)
{
    test::TempHome home;
    fs::create_directories(home.dataFolder());
    // The link's target does not exist. Opening the lock for creation through the link would make
    // a file there, so the checks below look for it as well as for config.json.
    fs::create_symlink(home.path() / "planted", home.dataFolder() / "config.json.lock");
    const Finished run = config({"set", "usageAlert", "95"});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.error, "Não consegui criar a trava de config.json.\n");
    EXPECT_FALSE(fs::exists(home.path() / "planted"));
    EXPECT_FALSE(fs::exists(home.dataFolder() / "config.json"));
}

TEST(ConfigCommandProcess, aLockFileOfAnotherUserIsRefused)
{
    // Only root can give a file away; elsewhere the library test covers this with an injected owner.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file owned by another user";
    test::TempHome home;
    fs::create_directories(home.dataFolder());
    test::writeFile(home.dataFolder() / "config.json.lock", "");
    // Numeric ids need no account behind them; what counts is that the owner is not the user who
    // runs the helper.
    ASSERT_EQ(::chown((home.dataFolder() / "config.json.lock").c_str(), 4242, 4242), 0);
    const Finished run = config({"reset"});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.error, "Não consegui criar a trava de config.json.\n");
    EXPECT_FALSE(fs::exists(home.dataFolder() / "config.json"));
}

// Each round starts a "set", kills it after a random delay and compares the folder with what it
// held before. The delays are scaled to times measured here, so that the kills fall inside a run
// on slow and fast machines alike.
TEST(ConfigCommandProcess, aWriterKilledAnywhereLeavesTheOldOrTheNewFileAndEveryBackupWhole)
{
    test::TempHome home;
    const std::string url = configURL();
    const fs::path folder = home.dataFolder();
    const fs::path lockFile = folder / "config.json.lock";
    // The lengths differ widely, so a file cut short or mixed from two writes would match neither
    // the old nor the new text. Neighbouring rounds use different values.
    const std::vector<std::string> values = {"music", "music,calendar,timer,agents,usage,system,awake,notes,board",
                                             "[]", "weather,stack"};
    ASSERT_EQ(config({"set", "homeWidgets", values[0]}).code, 0);

    // How long a whole run and the part after the lock take here, to spread the kills over both. The leak check
    // at exit would be most of the latter.
    ChildProcess::Options quickExit;
    // It matters only to a helper built with AddressSanitizer.
    quickExit.environment["ASAN_OPTIONS"] = "detect_leaks=0";
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(config({"set", "homeWidgets", values[1]}, quickExit).code, 0);
    using std::chrono::microseconds;
    const auto whole = std::chrono::duration_cast<microseconds>(std::chrono::steady_clock::now() - started);
    std::chrono::microseconds afterLock{};
    {
        std::unique_ptr<ChildProcess> run;
        {
            const SkerrowConfig::Lock lock(url, SkerrowConfig::currentUser());
            run = startConfig({"set", "homeWidgets", values[2]}, quickExit);
            ASSERT_TRUE(test::waitForBlockedLock(lockFile, run->pid()));
        }
        // The child was already waiting at the lock, so this span leaves out its start and covers
        // reading, backup, write and exit.
        const auto released = std::chrono::steady_clock::now();
        ASSERT_TRUE(run->finish(30s));
        afterLock = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - released);
    }

    // Half the kills land anywhere in a run, half just after the lock is let go, mostly early in the write.
    std::mt19937 random(29);
    // The engine's seed is fixed, so the shares repeat from run to run, though the scheduler still
    // moves the exact point of each kill.
    std::uniform_real_distribution<double> share(0, 1);
    constexpr int rounds = 60;
    int caughtInTheWrite = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string before = test::readFile(folder / "config.json");
        const auto backupsBefore = SkerrowConfig::backups(url);
        const std::string& value = values[static_cast<std::size_t>(round) % values.size()];
        // The full text a completed run would leave, worked out from the same starting content by
        // the library in this process.
        const std::string after = SkerrowConfig::parse(before).setting("homeWidgets", value).encoded();

        std::unique_ptr<ChildProcess> run;
        if (round % 2 == 0) {
            run = startConfig({"set", "homeWidgets", value}, quickExit);
            std::this_thread::sleep_for(whole * share(random));
        } else {
            {
                const SkerrowConfig::Lock lock(url, SkerrowConfig::currentUser());
                run = startConfig({"set", "homeWidgets", value}, quickExit);
                ASSERT_TRUE(test::waitForBlockedLock(lockFile, run->pid()));
            }
            // The cube pulls the delays towards zero: a share of 0.5 becomes 0.125, so about half
            // of these kills come in the first eighth of the span.
            std::this_thread::sleep_for(afterLock * std::pow(share(random), 3));
        }
        // The run may be over by now, so its exit code is not checked. Waiting for its end comes
        // before reading the folder, or the child could still be changing it.
        run->kill();
        ASSERT_TRUE(run->finish(30s));

        const std::string now = test::readFile(folder / "config.json");
        EXPECT_TRUE(now == before || now == after) << now;
        const auto backupsNow = SkerrowConfig::backups(url);
        for (const auto& name : backupsNow) {
            EXPECT_NO_THROW(SkerrowConfig::parse(test::readFile(folder / name))) << name;
        }
        // Only pruning removes a backup, and it keeps the ten newest.
        for (std::size_t i = backupsBefore.size() > 9 ? backupsBefore.size() - 9 : 0; i < backupsBefore.size(); ++i) {
            // With ten backups before, the loop starts at index 1: the new backup may push out the
            // oldest, and the other nine must remain.
            EXPECT_TRUE(std::count(backupsNow.begin(), backupsNow.end(), backupsBefore[i])) << backupsBefore[i];
        }
        // A run adds one backup at most, and one that gets to its end keeps ten.
        EXPECT_LE(backupsNow.size(), std::max<std::size_t>(backupsBefore.size(), 10) + 1);
        // A new backup beside an unchanged file means that the kill fell between the two steps; a
        // stray file means that a write was cut off.
        const bool backedUpOnly = now == before && backupsNow.size() > backupsBefore.size();
        if (!test::strayConfigFiles(folder).empty() || backedUpOnly) ++caughtInTheWrite;
    }
    // Goes to the test report with no expectation on it, since where the kills land depends on the
    // machine.
    RecordProperty("killsCaughtInTheWrite", caughtInTheWrite);
    // The next writer that gets to its end cleans up after the killed ones.
    const std::size_t backupsLeft = SkerrowConfig::backups(url).size();
    // With 4 backups left this run makes 5; with 11 left, its own makes 12 and pruning cuts them
    // to 10.
    ASSERT_EQ(config({"set", "homeWidgets", values[0]}).code, 0);
    EXPECT_EQ(SkerrowConfig::backups(url).size(), std::min<std::size_t>(backupsLeft + 1, 10));
    EXPECT_TRUE(test::strayConfigFiles(folder).empty()) << testing::PrintToString(test::strayConfigFiles(folder));
}

namespace {

/// A data folder on a disk of its own that the test can fill: a small tmpfs as root, else a limit on the size of
/// the files the helper may write.
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& folder) : m_folder(folder)
    {
        // The folder must exist to be a mount point. Root may still be refused the mount, for
        // instance in a container; m_mounted is then false and the test falls back to the size
        // limit. The 256 KiB are 64 pages of 4 KiB.
        fs::create_directories(folder);
        m_mounted = ::geteuid() == 0 && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0700") == 0;
    }
    ~SmallDisk()
    {
        // A detached unmount works even while something still uses the disk. The test declares its
        // SmallDisk after TempHome, so this runs before TempHome's destructor.
        if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

    /// Fills the disk, leaving `pages` pages of 4 KiB free.
    void fill(int pages)
    {
        // Call it only when mounted() is true: the loop below stops when a write fails, and on a
        // shared disk that would mean filling it. Afterwards the filler is cut by the pages asked
        // for, so fill(1) gives back 4096 bytes.
        const int fd = ::open((m_folder / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {}
        ::ftruncate(fd, std::max<off_t>(0, static_cast<off_t>(fs::file_size(m_folder / "filler")) - pages * 4096));
        ::close(fd);
    }
    void empty() { fs::remove(m_folder / "filler"); }

private:
    fs::path m_folder;
    bool m_mounted = false;
};

}  // namespace

TEST(ConfigCommandProcess, aFullDiskFailsClearlyAndLosesNothing)
{
    test::TempHome home;
    SmallDisk disk(home.path() / "disk");
    ::setenv("XDG_DATA_HOME", (home.path() / "disk").c_str(), 1);
    const fs::path data = home.path() / "disk" / "Brimlet";
    const std::string url = configURL();
    // Makes sure that the settings are on the small disk before it is filled; in the usual folder
    // the failures below would not come.
    ASSERT_EQ(url, (data / "config.json").string());
    ASSERT_EQ(config({"set", "usageAlert", "95"}).code, 0);
    const std::string old = test::readFile(data / "config.json");

    // The size limit holds for the one child that gets these options. The two ways fail with
    // different system errors, hence the two reasons expected.
    ChildProcess::Options limited;
    if (disk.mounted()) disk.fill(0);
    else limited.fileSizeLimit = 64;
    const std::string reason = disk.mounted() ? "não há espaço no disco" : "o arquivo passou do tamanho permitido";
    const Finished noBackup = config({"set", "usageAlert", "nunca"}, limited);
    EXPECT_EQ(noBackup.code, 3);
    EXPECT_EQ(noBackup.output, "");
    EXPECT_EQ(noBackup.error, "Não consegui fazer o backup de config.json: " + reason + ".\n");
    EXPECT_EQ(test::readFile(data / "config.json"), old);
    // The backup comes first, so its failure must end the command before config.json is touched,
    // and a half-made backup must not be listed.
    EXPECT_TRUE(SkerrowConfig::backups(url).empty());
    EXPECT_TRUE(test::strayConfigFiles(data).empty());

    if (disk.mounted()) {
        // Room for the backup, not for the new file: the backup stays, the file is untouched.
        disk.empty();
        // A tmpfs gives out whole pages, so the backup takes the only free one, however small it
        // is, and the new file gets none.
        disk.fill(1);
        const Finished noFile = config({"set", "usageAlert", "nunca"});
        EXPECT_EQ(noFile.code, 3);
        EXPECT_EQ(noFile.error, "Não consegui gravar config.json: não há espaço no disco.\n");
        EXPECT_EQ(test::readFile(data / "config.json"), old);
        ASSERT_EQ(SkerrowConfig::backups(url).size(), 1u);
        EXPECT_EQ(test::readFile(data / SkerrowConfig::backups(url).front()), old);
        EXPECT_TRUE(test::strayConfigFiles(data).empty());
        disk.empty();
    }
    // The same command now succeeds, with the space back or without the limit, so the failed runs
    // left nothing that blocks a later writer.
    EXPECT_EQ(config({"set", "usageAlert", "nunca"}).code, 0);
    EXPECT_EQ(config({"get", "usageAlert"}).output, "\"nunca\"\n");
}
