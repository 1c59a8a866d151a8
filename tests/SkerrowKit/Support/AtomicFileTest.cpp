/*
 * Checks the file helpers against a real temporary home folder: whole-file reads, atomic and
 * exclusive writes, conditional writes, folder creation and the sweep of leftover temporaries. A
 * FileError converts to true on failure, so EXPECT_FALSE around a write means that it worked.
 * Conditional writes take the FileStamp of an earlier read and refuse when the file no longer
 * matches it. The tests change the umask, fork a writer and move a clock of their own to reach
 * states that ordinary use rarely meets.
 */
#include "SkerrowKit/Support/AtomicFile.h"

#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace skerrow;
namespace fs = std::filesystem;

TEST(AtomicFile, writesTheBytesWithExactlyTheModeWhateverTheUmask)
{
    test::TempHome home;
    const fs::path file = home.path() / "settings.json";
    // This umask would cut 0644 down to 0600 if the mode were given only when the file is created.
    // It holds for the whole process, so it is put back right after the write.
    const mode_t previous = ::umask(0077);
    EXPECT_FALSE(writeFileAtomically(file, "{}\n", 0644));
    ::umask(previous);
    EXPECT_EQ(test::readFile(file), "{}\n");
    EXPECT_EQ(test::modeOf(file), 0644u);
    EXPECT_FALSE(writeFileAtomically(file, "new", 0600));
    EXPECT_EQ(test::readFile(file), "new");
    EXPECT_EQ(test::modeOf(file), 0600u);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 2);  // run/ and the file
}

TEST(AtomicFile, aSymlinkKeepsItsLinkAndItsTargetIsReplaced)
{
    test::TempHome home;
    const fs::path target = home.path() / "dotfiles" / "settings.json";
    test::writeFile(target, "old");
    const fs::path link = home.path() / "settings.json";
    fs::create_symlink(target, link);
    // A rename onto the link's own path would turn the link into a plain file and leave the target
    // old, so both are checked.
    EXPECT_FALSE(writeFileAtomically(link, "new", 0644));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::readFile(target), "new");
}

TEST(AtomicFile, failuresLeaveTheOldContentAndSayWhy)
{
    test::TempHome home;
    const fs::path dangling = home.path() / "dangling.json";
    // The target's folder does not exist either, so the write has nowhere to put the file.
    fs::create_symlink(home.path() / "missing" / "x.json", dangling);
    EXPECT_TRUE(writeFileAtomically(dangling, "x", 0644));

    const fs::path folder = home.path() / "is-a-folder";
    // The content of the folder is there to show that the failed replacement removed nothing.
    fs::create_directories(folder / "inside");
    const FileError error = writeFileAtomically(folder, "x", 0644);
    EXPECT_TRUE(error);
    EXPECT_NE(error.message.find("cannot replace"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
}

TEST(AtomicFile, readsAndCreatesFolders)
{
    test::TempHome home;
    EXPECT_FALSE(readWholeFile(home.path() / "none").exists);
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after the a.
    test::writeFile(home.path() / "f", std::string("a\0b", 3));
    const FileRead read = readWholeFile(home.path() / "f");
    EXPECT_TRUE(read.exists && read.readable);
    EXPECT_EQ(read.bytes, std::string("a\0b", 3));

    // None of the three levels exists yet, so the parents have to be created as well.
    const fs::path deep = home.path() / "a" / "b" / "Brimlet";
    EXPECT_FALSE(createFolder(deep, 0700));
    EXPECT_EQ(test::modeOf(deep), 0700u);
    ::chmod(deep.c_str(), 0750);
    EXPECT_FALSE(createFolder(deep, 0700));
    EXPECT_EQ(test::modeOf(deep), 0750u);  // an existing folder keeps its mode
    // A regular file in the folder's place is an error, unlike a folder that is already there.
    EXPECT_TRUE(createFolder(home.path() / "f", 0700));
}

TEST(AtomicFile, onlyARegularFileOfBoundedSizeIsRead)
{
    test::TempHome home;
    // A fifo nobody writes to would block a plain open for good; a folder or a device has no content to take.
    const fs::path fifo = home.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = home.path() / "huge";
    test::writeFile(huge, "");
    // One byte past 16 MiB. Resizing sets the length without writing the content.
    fs::resize_file(huge, 16 * 1024 * 1024 + 1);
    const fs::path link = home.path() / "zero";
    // Reached through a link, so the type that counts is the target's. The device never runs out
    // of bytes, and a read to its end would not return.
    fs::create_symlink("/dev/zero", link);
    for (const fs::path& path : {fifo, home.path(), huge, link}) {
        SCOPED_TRACE(path.string());
        const FileRead read = readWholeFile(path);
        // Present but unreadable must stay distinct from absent: a caller that took these for
        // missing files might create new ones over them.
        EXPECT_TRUE(read.exists);
        EXPECT_FALSE(read.readable);
        EXPECT_TRUE(read.bytes.empty());
    }
}

TEST(AtomicFile, exclusiveCreationNeverTouchesWhatIsThere)
{
    test::TempHome home;
    const fs::path taken = home.path() / "taken";
    test::writeFile(taken, "keep");
    const fs::path link = home.path() / "link";
    // The link points at nothing, yet its name is taken. Following it would create not-yet, which
    // the check after the loop rules out.
    fs::create_symlink(home.path() / "not-yet", link);
    for (const fs::path& path : {taken, link}) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(createFileExclusively(path, "new", 0600).code, EEXIST);
    }
    EXPECT_EQ(test::readFile(taken), "keep");
    EXPECT_FALSE(fs::exists(home.path() / "not-yet"));

    const mode_t previous = ::umask(0077);
    EXPECT_FALSE(createFileExclusively(home.path() / "fresh", "bytes", 0644));
    ::umask(previous);
    EXPECT_EQ(test::readFile(home.path() / "fresh"), "bytes");
    EXPECT_EQ(test::modeOf(home.path() / "fresh"), 0644u);
}

// Another writer's version of the file, in place or by rename, stops the replacement just before its rename, and
// an append before its write.
TEST(AtomicFile, aFileChangedSinceItWasReadIsNotReplaced)
{
    test::TempHome home;
    const fs::path file = home.path() / "settings.json";
    const auto namesBeside = [&] { return test::namesIn(home.path()); };
    // Each case runs its change between our read and our write. The expected text is what the file
    // holds afterwards, and an empty one stands for no file.
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"unchanged", [] {}, "ours"},
        {"written in place", [&] { test::writeFile(file, "theirs, longer"); }, "theirs, longer"},
        {"written in place, same size, within the clock's tick",
         [&] {
             // Same length as "mine", and the old modification time is put back, so neither size
             // nor that time gives the change away. What remains is the change time, which
             // utimensat itself renews.
             struct stat before {};
             ::stat(file.c_str(), &before);
             test::writeFile(file, "mIne");
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, file.c_str(), times, 0);
         },
         "mIne"},
        {"replaced by a rename",
         [&] {
             // Again four bytes, so the size tells nothing. The file comes from another path and
             // brings its own inode.
             test::writeFile(home.path() / "other", "thei");
             fs::rename(home.path() / "other", file);
         },
         "thei"},
        {"removed", [&] { fs::remove(file); }, ""},
    };
    // Our write is "ours" when it replaces the file, " and ours" added to "mine" when it appends.
    const std::vector<std::pair<const char*, std::function<FileError(const FileStamp&)>>> writers = {
        {"replacing", [&](const FileStamp& read) { return writeFileAtomicallyIfUnchanged(file, "ours", 0600, read); }},
        {"appending", [&](const FileStamp& read) { return appendToFileIfUnchanged(file, " and ours", read); }},
    };
    for (const auto& [how, write] : writers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(how) + ", " + c.name);
            // Every round starts from "mine", whatever the last one left. Two writers and five
            // cases make ten rounds.
            test::writeFile(file, "mine");
            const FileRead read = readWholeFile(file);
            EXPECT_EQ(read.stamp, fileStamp(file));
            c.meanwhile();
            // The stamp is from before the change, so only the unchanged case may succeed.
            const FileError error = write(read.stamp);
            const bool ours = c.expected == "ours";
            EXPECT_EQ(error.code, ours ? 0 : fileChangedSinceRead);
            // Only an append that goes through differs from the case's own text: "mine" plus " and
            // ours". In the refused rounds the other writer's content must stand.
            const std::string expected = ours && std::string_view(how) == "appending" ? "mine and ours" : c.expected;
            EXPECT_EQ(fs::exists(file) ? test::readFile(file) : "", expected);
            // After a removal the folder must hold run alone: neither writer may bring the file
            // back.
            EXPECT_EQ(namesBeside(), fs::exists(file) ? (std::vector<std::string>{"run", "settings.json"})
                                                      : std::vector<std::string>{"run"})
                << "no temporary file is left";
        }
    }

    // A file that was absent when read may be created only while it still is.
    const FileStamp nothing = readWholeFile(file).stamp;
    // The last case above removed the file and the write was refused, so this read found none. Its
    // stamp stands for absence.
    EXPECT_FALSE(nothing.exists);
    test::writeFile(file, "theirs");
    EXPECT_EQ(writeFileAtomicallyIfUnchanged(file, "ours", 0600, nothing).code, fileChangedSinceRead);
    fs::remove(file);
    EXPECT_FALSE(writeFileAtomicallyIfUnchanged(file, "ours", 0600, nothing));
    EXPECT_EQ(test::readFile(file), "ours");
}

TEST(AtomicFile, aWriterKilledMidWriteLeavesATemporaryThatTheSweepRemovesOnceStale)
{
    test::TempHome home;
    const fs::path folder = home.path() / "Brimlet";
    test::writeFile(folder / "preferences.json", "{}");
    // The file size limit stops the writer with SIGXFSZ after its first byte, as a kill would.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGXFSZ dumps core by default, and the zero limit prevents that. With one byte allowed,
        // the first write is cut short and the next one raises the signal.
        const rlimit noCore{0, 0}, oneByte{1, 1};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &oneByte);
        // The limits bind the child alone. If the writer got through, _exit would end the child
        // normally without running the parent's test teardown, and the signal check below would
        // fail.
        writeFileAtomically(folder / "preferences.json", R"({"a": 1})", 0600);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    const auto names = test::namesIn(folder);
    ASSERT_EQ(names.size(), 2u);
    // The hidden name sorts before preferences.json, so it comes first.
    EXPECT_TRUE(names[0].starts_with(".preferences.json.tmp-"));

    const Date now{static_cast<double>(std::time(nullptr))};
    // The temporary is about zero seconds old against a limit of 60. The next call pretends that
    // 61 seconds have passed, which saves a real wait.
    EXPECT_EQ(removeStaleTemporaries(folder, std::nullopt, now, 60), 0);  // its writer may still be at work
    EXPECT_EQ(removeStaleTemporaries(folder, std::nullopt, now + 61, 60), 1);
    EXPECT_EQ(test::namesIn(folder), std::vector<std::string>{"preferences.json"});
    EXPECT_EQ(test::readFile(folder / "preferences.json"), "{}");
}

TEST(AtomicFile, theSweepRemovesOnlyTheWritersOwnRegularFiles)
{
    test::TempHome home;
    const fs::path folder = home.path() / ".claude";
    const fs::path outside = home.path() / "outside.json";
    test::writeFile(outside, "keep");
    const std::vector<std::string> removed = {".settings.json.tmp-a1b2c3d4e5"};
    const std::vector<std::string> kept = {
        "settings.json",
        ".settings.json.tmp-A1B2C3D4E5",  // not the writer's alphabet
        ".settings.json.tmp-a1b2c3",  // nor its length
        ".settings.json.tmp-a1b2c3d4e5x",
        "settings.json.tmp-a1b2c3d4e5",  // not hidden
        ".other.json.tmp-a1b2c3d4e5",  // another file's, when only settings.json is swept
        ".tmp-a1b2c3d4e5",
    };
    for (const auto& name : removed) test::writeFile(folder / name, "x");
    for (const auto& name : kept) test::writeFile(folder / name, "x");
    // This name and the folder's below end in ten lowercase letters and digits, just like a real
    // temporary. Only their type keeps them from being swept.
    fs::create_symlink(outside, folder / ".settings.json.tmp-link000000");
    fs::create_directory(folder / ".settings.json.tmp-folder0000");

    // An hour ahead, so nothing here is kept for being too young.
    const Date later{static_cast<double>(std::time(nullptr)) + 3600};
    EXPECT_EQ(removeStaleTemporaries(folder, "settings.json", later, 60), 1);
    std::vector<std::string> expected = kept;
    expected.push_back(".settings.json.tmp-folder0000");
    expected.push_back(".settings.json.tmp-link000000");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::namesIn(folder), expected);
    // The sweep must not reach through the link to the file behind it.
    EXPECT_EQ(test::readFile(outside), "keep");

    // Without a file name every temporary of the writer goes, and a folder reached through a link is not swept.
    const fs::path linked = home.path() / "linked";
    fs::create_directory_symlink(folder, linked);
    // Runs before the real sweep, while .other.json's temporary is still there to be found. Zero
    // therefore means that the link was refused, not that nothing was left.
    EXPECT_EQ(removeStaleTemporaries(linked, std::nullopt, later, 60), 0);
    // Just one goes, so .tmp-a1b2c3d4e5, with no file name in front, is kept even now.
    EXPECT_EQ(removeStaleTemporaries(folder, std::nullopt, later, 60), 1);
    EXPECT_FALSE(fs::exists(folder / ".other.json.tmp-a1b2c3d4e5"));
    EXPECT_EQ(removeStaleTemporaries(home.path() / "missing", std::nullopt, later, 60), 0);
}

TEST(AtomicFile, theSweepLeavesWhatBelongsToAnotherUser)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    test::TempHome home;
    const fs::path folder = home.path() / "Brimlet";
    const fs::path theirs = folder / ".config.json.tmp-a1b2c3d4e5";
    test::writeFile(theirs, "x");
    // Name, type and age all qualify for removal, which leaves the owner as the only reason to
    // keep the file.
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    const Date later{static_cast<double>(std::time(nullptr)) + 3600};
    EXPECT_EQ(removeStaleTemporaries(folder, std::nullopt, later, 60), 0);

    const fs::path theirFolder = home.path() / "theirs";
    test::writeFile(theirFolder / ".config.json.tmp-a1b2c3d4e5", "x");
    // The reverse case: the file inside still belongs to root and only the folder changes hands,
    // which is enough to stop the sweep.
    ASSERT_EQ(::chown(theirFolder.c_str(), 65534, 65534), 0);
    EXPECT_EQ(removeStaleTemporaries(theirFolder, std::nullopt, later, 60), 0);
    EXPECT_TRUE(fs::exists(theirs));
}

// Another program truncates its file and then writes it: a reader that took the empty file for the whole would
// rebuild it from nothing. The clock is the test's own, moved by each pause.
TEST(AtomicFile, aFileEmptiedJustNowIsReadAgainUntilItsWriterFillsIt)
{
    test::TempHome home;
    const fs::path file = home.path() / "settings.json";
    struct Case {
        const char* name;
        double emptiedSecondsAgo;
        int filledAtPause;  // 0: never
        bool withClock;
        std::string bytes;
        int pauses;
    };
    // Found 10 ms after the change, it is looked at again until 200 ms after it.
    const int untilSettled = (FileSettling::settleTime - std::chrono::milliseconds(10)) / FileSettling::step;
    const Case cases[] = {
        {"filled at the third pause", 0.01, 3, true, "{\"model\": 1}", 3},
        {"empty for a minute", 60, 3, true, "", 0},
        {"empty for good", 0.01, 0, true, "", untilSettled},
        {"no clock to wait on", 0.01, 3, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(file, "");
        // The clock starts from the file's own modification time, so a slow machine cannot shift
        // the age. A double of this size still resolves less than a microsecond, far below the 10
        // ms that matter.
        const double changed = static_cast<double>(fileStamp(file).modifiedNanoseconds) / 1e9;
        Date now{changed + c.emptiedSecondsAgo};
        int pauses = 0;
        FileSettling settling;
        // Left unset in the last case: without a clock the age is unknown, and the empty file is
        // returned without a pause.
        if (c.withClock) settling.now = [&] { return now; };
        // Moves the test's clock instead of sleeping, and plays the other writer when the chosen
        // pause comes. The clock lambda refers to the same now, so the reader sees the time
        // advance.
        settling.pause = [&](std::chrono::milliseconds pause) {
            now = now + std::chrono::duration<double>(pause).count();
            if (++pauses == c.filledAtPause) test::writeFile(file, "{\"model\": 1}");
        };
        const FileRead read = readSettledFile(file, settling);
        // An empty file is a valid result and not a failed read, even when the wait ends without
        // content.
        EXPECT_TRUE(read.readable);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(pauses, c.pauses);
    }
}
