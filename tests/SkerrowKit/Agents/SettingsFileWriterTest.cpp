/*
 * Checks that a settings file is replaced without losing what was there: the old bytes go into a
 * time-stamped backup, then the file is swapped whole. The tests work on real files in a temporary
 * home and look at content, permission bits and the exact list of names left behind. Failures
 * arrive as a thrown Failure whose kind tells which step stopped the write. A fixed time makes the
 * backup names predictable.
 */
#include "SkerrowKit/Agents/SettingsFileWriter.h"

#include "tests/support/TestSupport.h"

#include <chrono>
#include <csignal>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

const Date now{1773065127};  // 2026-03-09T14:05:27Z
// The same moment as now, spelled as in backup names, with dashes for the colons.
const std::string stamp = "2026-03-09T14-05-27Z";

}  // namespace

TEST(SettingsFileWriter, aNewFileIsPrivateAndGetsNoBackup)
{
    test::TempHome home;
    const fs::path folder = home.path() / ".gemini";
    fs::create_directories(folder);
    const SettingsFileWriter writer((folder / "settings.json").string());
    EXPECT_EQ(writer.backupPrefix(), "settings.json.skerrow-backup-");

    // No old bytes are passed, which stands for a file that did not exist, so there is nothing to
    // back up.
    writer.write("{}\n", std::nullopt, now);
    EXPECT_EQ(test::readFile(folder / "settings.json"), "{}\n");
    EXPECT_EQ(test::modeOf(folder / "settings.json"), 0600u);
    EXPECT_EQ(test::namesIn(folder), std::vector<std::string>{"settings.json"});
}

TEST(SettingsFileWriter, theBackupHoldsTheGivenBytesAndBothKeepTheOldMode)
{
    test::TempHome home;
    const fs::path file = home.path() / "config.toml";
    test::writeFile(file, "on disk");
    ::chmod(file.c_str(), 0644);
    // A mask of 0077 would cut 0644 down to 0600, so the writer must set the mode itself. The mask
    // belongs to the whole process and is put back for the tests that follow.
    const mode_t umask = ::umask(0077);
    // The disk holds other bytes than those passed, which tells the two sources apart; without a
    // stamp the difference does not stop the write.
    SettingsFileWriter(file.string()).write("new", std::string("as the caller read it"), now);
    ::umask(umask);

    const fs::path backup = home.path() / ("config.toml.skerrow-backup-" + stamp);
    EXPECT_EQ(test::readFile(backup), "as the caller read it");
    EXPECT_EQ(test::modeOf(backup), 0644u);
    EXPECT_EQ(test::readFile(file), "new");
    EXPECT_EQ(test::modeOf(file), 0644u);
}

TEST(SettingsFileWriter, sameSecondBackupsCountUpAndTheNewestTenRemain)
{
    test::TempHome home;
    const fs::path file = home.path() / "hooks.json";
    const SettingsFileWriter writer(file.string());
    writer.write("0", std::nullopt, now);
    // The time stays the same, so the three backups, holding "0", "1" and "2", need the suffixes
    // -2 and -3 to stay apart.
    for (int i = 1; i <= 3; ++i) writer.write(std::to_string(i), std::to_string(i - 1), now);
    const std::string base = "hooks.json.skerrow-backup-" + stamp;
    EXPECT_EQ(test::namesIn(home.path()),
              (std::vector<std::string>{"hooks.json", base, base + "-2", base + "-3", "run"}));
    EXPECT_EQ(test::readFile(home.path() / (base + "-3")), "2");

    // Ten older backups of later seconds and a stray file with the prefix: one more write prunes by name.
    test::writeFile(home.path() / "hooks.json.skerrow-backup-", "stray");
    // Since now falls on second 27, the offset makes stamps for seconds 30 to 37. These 8, the 3
    // from before and the stray name make 12; in name order the stray one and the plain stamp come
    // first, and dropping them leaves 10.
    for (int second = 30; second < 38; ++second) {
        writer.write("x", std::string("old"), Date{now.secondsSince1970 + second - 27});
    }
    std::vector<std::string> backups;
    for (const auto& path : writer.backupURLs()) backups.push_back(fs::path(path).filename());
    EXPECT_EQ(backups.size(), 10u);
    EXPECT_EQ(backups.front(), base + "-2");  // the stray one and the plain stamp went first
    EXPECT_EQ(backups.back(), "hooks.json.skerrow-backup-2026-03-09T14-05-37Z");
    EXPECT_EQ(writer.backupURLs().front(), (home.path() / (base + "-2")).string());
}

TEST(SettingsFileWriter, aBackupThatCannotBeMadeLeavesTheFileAlone)
{
    test::TempHome home;
    const fs::path file = home.path() / "config.toml";
    test::writeFile(file, "old");
    const SettingsFileWriter writer(file.string(), std::string(300, 'b'));  // no file system takes that name
    try {
        // The backup comes before the replacement, which is why a failure here leaves "old" in
        // place.
        writer.write("new", std::string("old"), now);
        FAIL() << "the write went on without its backup";
    } catch (const SettingsFileWriter::Failure& failure) {
        EXPECT_EQ(failure.kind, SettingsFileWriter::Failure::Kind::backupNotCreated);
    }
    EXPECT_EQ(test::readFile(file), "old");
    EXPECT_EQ(test::namesIn(home.path()), (std::vector<std::string>{"config.toml", "run"}));
}

TEST(SettingsFileWriter, aFailedWriteIsThrownAndTheBackupStays)
{
    test::TempHome home;
    const fs::path file = home.path() / "hooks.json";
    // A folder with content cannot be replaced by a file, so the write fails after the backup was
    // made from the bytes passed in.
    fs::create_directories(file / "inside");
    try {
        SettingsFileWriter(file.string()).write("new", std::string("old"), now);
        FAIL() << "a folder was replaced";
    } catch (const SettingsFileWriter::Failure& failure) {
        EXPECT_EQ(failure.kind, SettingsFileWriter::Failure::Kind::writeFailed);
    }
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_EQ(test::readFile(home.path() / ("hooks.json.skerrow-backup-" + stamp)), "old");
}

// A writer killed at any moment leaves the old file or the new one, never a part of either.
TEST(SettingsFileWriter, aKilledWriterLeavesTheOldOrTheNewFile)
{
    test::TempHome home;
    const fs::path file = home.path() / "settings.json";
    // The sizes differ and are large, so a write takes measurable time and a partial file would
    // match neither content.
    const std::string oldBytes(4 << 20, 'o');
    const std::string newBytes = std::string(6 << 20, 'n') + "\n";

    const auto startWriter = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            // The child is a copy of the test program: no exception may leave it, and _exit ends
            // it without running the inherited exit handlers or flushing copied buffers a second
            // time.
            try {
                SettingsFileWriter(file.string()).write(newBytes, oldBytes, now);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        return child;
    };

    // How long one whole write takes here, so the kills spread over it.
    test::writeFile(file, oldBytes);
    const auto started = std::chrono::steady_clock::now();
    const pid_t timed = startWriter();
    int status = 0;
    ASSERT_EQ(::waitpid(timed, &status, 0), timed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                             started);

    std::mt19937 random(std::random_device{}());
    // Delays reach twice the measured time, so some kills should come before the swap and some
    // after; with 3000 µs measured they spread over 0 to 6000.
    std::uniform_int_distribution<long> delay(0, 2 * whole.count());
    int sawOld = 0, sawNew = 0;
    for (int run = 0; run < 40; ++run) {
        test::writeFile(file, oldBytes);
        const pid_t child = startWriter();
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        // A child that has already finished stays known until it is waited for, so the kill cannot
        // hit another process. Waiting also makes sure the writer is gone before the file is read.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string after = test::readFile(file);
        if (after == oldBytes) ++sawOld;
        else if (after == newBytes) ++sawNew;
        else FAIL() << "run " << run << " left " << after.size() << " bytes of neither";
        for (const auto& name : test::namesIn(home.path())) {
            if (name.starts_with(".settings.json.tmp-")) fs::remove(home.path() / name);  // a killed writer's litter
        }
    }
    // The kills really fell on both sides of the replacement.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

// A file the user may not write is left alone, backups included; one another writer changed since the caller
// read it keeps that change. (The access check is handed in: the tests may run as root, who may write anything.)
TEST(SettingsFileWriter, aReadOnlyOrChangedFileIsNotReplaced)
{
    test::TempHome home;
    const fs::path file = home.path() / "hooks.json";
    test::writeFile(file, "old");
    const SettingsFileWriter readOnly(file.string(), std::nullopt, [](const std::string&) { return false; });
    try {
        readOnly.write("new", std::string("old"), now);
        FAIL() << "a read-only file was replaced";
    } catch (const SettingsFileWriter::Failure& failure) {
        EXPECT_EQ(failure.kind, SettingsFileWriter::Failure::Kind::notWritable);
    }
    EXPECT_EQ(test::readFile(file), "old");
    EXPECT_EQ(test::namesIn(home.path()), (std::vector<std::string>{"hooks.json", "run"}));
    // The check is of an existing file: a new one is created.
    SettingsFileWriter((home.path() / "new.json").string(), std::nullopt, [](const std::string&) {
        return false;
    }).write("{}", std::nullopt, now);
    EXPECT_EQ(test::readFile(home.path() / "new.json"), "{}");

    // The stamp is taken before the other write, so it no longer matches at the next one; with a
    // freshly read stamp the last write goes through.
    const FileStamp asRead = readWholeFile(file).stamp;
    test::writeFile(file, "theirs");
    try {
        SettingsFileWriter(file.string()).write("new", std::string("old"), now, asRead);
        FAIL() << "another writer's change was overwritten";
    } catch (const SettingsFileWriter::Failure& failure) {
        EXPECT_EQ(failure.kind, SettingsFileWriter::Failure::Kind::changedSinceRead);
    }
    EXPECT_EQ(test::readFile(file), "theirs");
    SettingsFileWriter(file.string()).write("new", std::string("theirs"), now, readWholeFile(file).stamp);
    EXPECT_EQ(test::readFile(file), "new");
}
