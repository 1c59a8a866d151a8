/*
 * Runs the process folder reader first over a made-up tree in a temporary home, then over the real
 * /proc. The made-up tree holds entries that must be skipped, and files that are missing, cut
 * short or would block, so each outcome has a known answer. The last case ends a child in the
 * middle of a visit, to show what a process handle gives once its process is gone.
 */
#include "Skerrow/Platform/ProcessFolder.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

// The name itself holds spaces and brackets, so the fields can only be counted from the last
// closing bracket. After it come the state S, the parent 7, two more fields, the terminal 34819
// and, as the 22nd field of the whole line, the start 500.
const std::string plainStat = "42 (a (b) c) S 7 1 1 34819 1 0 0 0 0 0 0 0 0 0 20 0 1 0 500 1 1\n";

std::vector<pid_t> visited(const ProcessFolder& folder, uid_t uid)
{
    std::vector<pid_t> pids;
    // A folder is listed in no fixed order, so the pids are sorted before they are compared.
    folder.forEachOf(uid, [&](const ProcessFolder::Process& process) { pids.push_back(process.pid()); });
    std::sort(pids.begin(), pids.end());
    return pids;
}

}  // namespace

TEST(ProcessFolder, visitsOnlyTheNumberedProcessFoldersOfTheUser)
{
    test::TempHome home;
    const fs::path root = home.path() / "proc";
    // Only 12 and 7 may be visited: "self" is no number, 0 is no process, "1x" has a letter after
    // its digit, and the last is too large for a 32-bit pid.
    for (const char* name : {"12", "7", "self", "0", "1x", "99999999999"}) fs::create_directories(root / name);
    test::writeFile(root / "33", "a file, not a process");
    test::writeFile(root / "stat", "cpu 1 2\nbtime 1760000000\n");
    const ProcessFolder folder(root.string());

    EXPECT_EQ(visited(folder, ::getuid()), (std::vector<pid_t>{7, 12}));
    EXPECT_TRUE(visited(folder, ::getuid() + 1).empty());
    EXPECT_EQ(folder.bootTime(), 1760000000);

    const ProcessFolder missing((home.path() / "none").string());
    EXPECT_TRUE(visited(missing, ::getuid()).empty());
    EXPECT_EQ(missing.bootTime(), std::nullopt);
}

TEST(ProcessFolder, readsAProcessFilesBoundedAndNeverWaitsOnAPipe)
{
    test::TempHome home;
    const fs::path root = home.path() / "proc";
    fs::create_directories(root / "42");
    fs::create_directories(root / "43");
    test::writeFile(root / "42" / "stat", plainStat);
    // The length is given because a plain C string would end at the first NUL: 6 + 1 + 2 + 1 = 10
    // bytes.
    test::writeFile(root / "42" / "cmdline", std::string("claude\0-p\0", 10));
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo((root / "42" / "environ").c_str(), 0600), 0);
    fs::create_directory(root / "42" / "task");
    fs::create_symlink("/w/a", root / "42" / "cwd");
    test::writeFile(root / "43" / "stat", "43 (cut short) S 7");

    std::map<pid_t, std::optional<ProcFiles::Stat>> stats;
    ProcessFolder(root.string()).forEachOf(::getuid(), [&](const ProcessFolder::Process& process) {
        stats[process.pid()] = process.stat();
        if (process.pid() != 42) return;
        EXPECT_EQ(process.read("cmdline", 1024), std::string("claude\0-p\0", 10));
        EXPECT_EQ(process.read("cmdline", 3), "cla");
        EXPECT_EQ(process.read("environ", 1024), std::nullopt);
        EXPECT_EQ(process.read("task", 1024), std::nullopt);
        EXPECT_EQ(process.read("missing", 1024), std::nullopt);
        EXPECT_EQ(process.link("cwd"), "/w/a");
        EXPECT_EQ(process.link("exe"), std::nullopt);
        EXPECT_EQ(process.link("stat"), std::nullopt);
    });

    // The size is checked before the lookups, since operator[] adds a missing pid as an empty
    // entry. It also shows that 43, whose stat is cut short, was still visited.
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[42], (ProcFiles::Stat{7, 34819, 500}));
    EXPECT_EQ(stats[43], std::nullopt);
}

TEST(ProcessFolder, readsThisUsersRealProcessesAndNothingOfOneThatHasEnded)
{
    test::TempHome home;
    test::ChildProcess child({"/bin/sleep", "60"}, "");
    std::optional<ProcFiles::Stat> before;
    std::optional<ProcFiles::Stat> after;
    std::optional<std::string> linkAfter;
    bool sawSelf = false;

    ProcessFolder().forEachOf(::getuid(), [&](const ProcessFolder::Process& process) {
        if (process.pid() == ::getpid()) sawSelf = process.stat() && process.stat()->parentID == ::getppid();
        if (process.pid() != child.pid()) return;
        before = process.stat();
        // Killed inside the visit, so the same handle is read before and after the end. A killed
        // child keeps its /proc entry until it is reaped, hence the wait for finish() before
        // reading again.
        child.kill();
        ASSERT_TRUE(child.finish());
        after = process.stat();
        linkAfter = process.link("cwd");
    });

    EXPECT_TRUE(sawSelf);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->parentID, ::getpid());
    EXPECT_EQ(after, std::nullopt);
    EXPECT_EQ(linkAfter, std::nullopt);
}
