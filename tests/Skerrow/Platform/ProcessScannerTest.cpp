/*
 * Checks the scan for agent processes and the listing of their transcripts. The made-up process
 * tree gives each folder one reason to be kept or dropped, so the list of pids found tells which
 * rule failed. A second case runs a copy of sleep under the agent's name on a terminal and
 * compares the scan of the real /proc with what the child was given. The transcript case fills a
 * project folder with files, a directory and links, and expects just the regular, named
 * transcripts.
 */
#include "Skerrow/Platform/ProcessScanner.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace skerrow;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

/// One process folder of a made-up /proc.
void fakeProcess(const fs::path& root, const std::string& pid, const std::string& exe, const std::string& cmdline,
                 const std::string& cwd, const std::string& stat)
{
    const fs::path folder = root / pid;
    fs::create_directories(folder);
    // An empty exe or cwd leaves the link out altogether, which is how the cases without an
    // executable or a working folder are made.
    if (!exe.empty()) fs::create_symlink(exe, folder / "exe");
    if (!cwd.empty()) fs::create_symlink(cwd, folder / "cwd");
    test::writeFile(folder / "cmdline", cmdline);
    test::writeFile(folder / "stat", stat);
}

// The leading 1 matches none of the folders, so the pids expected below must come from the folder
// names. The terminal 34819 is 136 * 256 + 3, a pseudo-terminal of major 136 and minor 3, hence
// /dev/pts/3 below. The start is 500 clock ticks after boot.
const std::string plainStat = "1 (claude) S 1 1 1 34819 1 0 0 0 0 0 0 0 0 0 20 0 1 0 500 1 1\n";

std::vector<std::int32_t> pids(const std::vector<SessionDiscovery::Process>& processes)
{
    std::vector<std::int32_t> out;
    for (const auto& p : processes) out.push_back(p.pid);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(ProcessScanner, readsOnlyTheUsersInteractiveAgentsFromAProcFolder)
{
    test::TempHome home;
    const fs::path root = home.path() / "proc";
    fs::create_directories(root);
    test::writeFile(root / "stat", "cpu 1 2\nbtime 1760000000\n");
    // The s suffix keeps the NULs that part the arguments; as a plain C string the command line
    // would end after "claude".
    fakeProcess(root, "100", "/opt/claude", "claude\0--permission-mode\0plan\0"s, "/w/a", plainStat);
    fakeProcess(root, "101", "/opt/claude", "claude\0"s, "/w/b", plainStat);  // another user's
    fakeProcess(root, "102", "/opt/claude", "claude\0-p\0hi\0"s, "/w/c", plainStat);  // print mode
    fakeProcess(root, "103", "/opt/claude", "claude\0"s, "", plainStat);  // no working folder
    fakeProcess(root, "104", "/opt/claude", "claude\0"s, "/w/d", "garbage");  // unreadable stat
    fakeProcess(root, "105", "", "claude\0"s, "/w/e", plainStat);  // no executable
    fakeProcess(root, "106", "/usr/bin/bash", "claude\0"s, "/w/f", plainStat);  // renamed itself
    fakeProcess(root, "107", "/opt/claude (deleted)", ""s, "/w/g", plainStat);  // replaced, no arguments
    fakeProcess(root, "108", "/opt/claude", ""s, "/w/h", plainStat);
    // fakeProcess has already written a regular file here, and mkfifo fails on a name that exists.
    fs::remove(root / "108" / "cmdline");
    ASSERT_EQ(::mkfifo((root / "108" / "cmdline").c_str(), 0600), 0);  // must not block the scan
    fakeProcess(root, "self", "/opt/claude", "claude\0"s, "/w/i", plainStat);
    // Giving a folder away usually needs root. Without that right 101 stays the user's own and
    // belongs in the result, so the expectation below depends on this outcome. Only the folder
    // itself changes owner, not the files in it.
    const bool canChown = ::lchown((root / "101").c_str(), 4321, 4321) == 0;

    const auto found = ProcessScanner::scan(root.string(), ::getuid());

    // 107 and 108 stay although neither yields any arguments, while the unreadable stat of 104
    // drops that process.
    std::vector<std::int32_t> expected = {100, 107, 108};
    // Put in second place to keep the order that pids() sorts into: 100, 101, 107, 108.
    if (!canChown) expected.insert(expected.begin() + 1, 101);
    EXPECT_EQ(pids(found), expected);
    const auto first = std::find_if(found.begin(), found.end(), [](const auto& p) { return p.pid == 100; });
    ASSERT_NE(first, found.end());
    EXPECT_EQ(first->executablePath, "/opt/claude");
    EXPECT_EQ(first->args, (std::vector<std::string>{"claude", "--permission-mode", "plan"}));
    EXPECT_EQ(first->cwd, "/w/a");
    EXPECT_EQ(first->tty, "/dev/pts/3");
    const long ticks = ::sysconf(_SC_CLK_TCK);
    // Whole seconds only: at 100 ticks a second, 500 / 100 = 5, so the start is 1760000005.
    EXPECT_EQ(first->started, Date{static_cast<double>(1760000000 + 500 / ticks)});
    const auto replaced = std::find_if(found.begin(), found.end(), [](const auto& p) { return p.pid == 107; });
    ASSERT_NE(replaced, found.end());
    // The kernel adds " (deleted)" to the link of a program whose file was replaced; the scan must
    // give the path without it.
    EXPECT_EQ(replaced->executablePath, "/opt/claude");
}

TEST(ProcessScanner, findsARealAgentProcessWithItsFolderAndTerminal)
{
    test::TempHome home;
    const fs::path bin = home.path() / "bin";
    const fs::path work = home.path() / "work";
    fs::create_directories(bin);
    fs::create_directories(work);
    // The agent is known by its executable, so a harmless program under that name is enough.
    fs::copy_file("/bin/sleep", bin / "claude");
    test::ChildProcess::Options options;
    options.withTerminal = true;
    // exec replaces the shell without changing the pid, so child.pid() is also the agent's, and
    // the cd before it sets the working folder the scan should report.
    test::ChildProcess child({"/bin/sh", "-c", "cd " + work.string() + " && exec " + (bin / "claude").string() + " 60"},
                             "", options);

    // Inside exec the kernel already shows the new program but not yet its arguments: wait for them.
    std::optional<SessionDiscovery::Process> mine;
    ASSERT_TRUE(test::waitUntil([&] {
        for (const auto& p : ProcessScanner::scan()) {
            if (p.pid == child.pid()) mine = p;
        }
        return mine && !mine->args.empty();
    }));
    EXPECT_EQ(mine->executablePath, (bin / "claude").string());
    EXPECT_EQ(mine->args, (std::vector<std::string>{(bin / "claude").string(), "60"}));
    EXPECT_EQ(mine->cwd, work.string());
    EXPECT_EQ(mine->tty, child.terminal());
    ASSERT_TRUE(mine->started);
    // The start is worked out from the boot time and a tick count, so it is compared with a wide
    // margin and not for equality.
    EXPECT_LE(std::abs(*mine->started - Date{static_cast<double>(::time(nullptr))}), 120);

    child.kill();
    ASSERT_TRUE(child.finish());
    const auto after = ProcessScanner::scan();
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [&](const auto& p) { return p.pid == child.pid(); }));
}

TEST(ProcessScanner, listsTheTranscriptsOfAProjectFolderButFollowsNoLink)
{
    test::TempHome home;
    const fs::path projects = home.path() / ".claude" / "projects";
    const fs::path folder = projects / "-w-a";
    // A directory with a transcript's suffix, which must not be listed.
    fs::create_directories(folder / "dir.jsonl");
    test::writeFile(folder / "s1.jsonl", "{}\n");
    // Only the last suffix is taken off, so the id is "s.2". The empty file counts as well.
    test::writeFile(folder / "s.2.jsonl", "");
    test::writeFile(folder / "notes.txt", "");
    // With the suffix gone no id would be left, so this one is skipped.
    test::writeFile(folder / ".jsonl", "");
    test::writeFile(home.path() / "secret.jsonl", "");
    fs::create_symlink(home.path() / "secret.jsonl", folder / "linked.jsonl");
    fs::create_directories(home.path() / "elsewhere");
    test::writeFile(home.path() / "elsewhere" / "x.jsonl", "");
    fs::create_directory_symlink(home.path() / "elsewhere", projects / "-w-link");
    // The first entry, the access time, is left as it is; the second sets the modification time,
    // which the transcript's date is read from.
    const timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "s1.jsonl").c_str(), times, 0), 0);

    auto found = ProcessScanner::transcripts(home.path().string(), "-w-a");
    // "s.2" comes before "s1" because a dot sorts before a digit.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].id, "s.2");
    EXPECT_EQ(found[1], (SessionDiscovery::Transcript{"s1", Date{1'700'000'000}}));

    // The folder behind this link does hold a transcript, so an empty result shows that the link
    // was not followed.
    EXPECT_TRUE(ProcessScanner::transcripts(home.path().string(), "-w-link").empty());
    EXPECT_TRUE(ProcessScanner::transcripts(home.path().string(), "-missing").empty());
    EXPECT_TRUE(ProcessScanner::transcripts(home.path().string(), "..").empty());
}
