/*
 * Writes Codex logs of chosen ages into the day folders of a temporary home, scans them and checks
 * which ones come back and what sessions they make. Files go from the scanner to
 * CodexSessionLog::sessions, which turns their heads and tails into ids, states and times. The
 * fixture's one fixed time and calendar name the folders, date the logs and drive the scan, so
 * ages stay exact however long a test takes.
 */
#include "Skerrow/Agents/CodexSessionScanner.h"

#include "tests/support/TestSupport.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

std::string header(const std::string& id)
{
    return R"({"type":"session_meta","payload":{"id":")" + id +
           R"(","cwd":"/w"}})"
           "\n";
}

const std::string started = R"({"type":"event_msg","payload":{"type":"task_started"}})"
                            "\n";

class CodexSessionScannerTest : public testing::Test {
protected:
    fs::path day(int index) const { return root / CodexSessionLog::dayFolders(now, calendar)[index]; }

    fs::path log(const fs::path& folder, const std::string& name, const std::string& bytes, TimeInterval age)
    {
        fs::create_directories(folder);
        const fs::path path = folder / name;
        test::writeFile(path, bytes);
        touch(path, age);
        return path;
    }
    void touch(const fs::path& path, TimeInterval age) const
    {
        // The access time is left alone and the age is cut to whole seconds. A link is dated
        // itself, not its target, so a dated link looks as recent as a real log.
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(now.secondsSince1970 - age), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
    std::vector<std::string> ids() const
    {
        std::vector<std::string> out;
        for (const auto& s : CodexSessionLog::sessions(CodexSessionScanner::scan(home.path(), now, calendar), now)) {
            out.push_back(s.id);
        }
        return out;
    }

    test::TempHome home;
    const fs::path root = home.path() / ".codex" / "sessions";
    const Calendar calendar = Calendar::current();
    const Date now{static_cast<double>(::time(nullptr))};
};

}  // namespace

TEST_F(CodexSessionScannerTest, readsTheHeadAndTailOfRecentLogsOnly)
{
    // A large log: its turn marker lies past the head, in the last 64 KiB.
    std::string big = header("big");
    while (big.size() < 3 * 1024 * 1024)
        big += R"({"type":"response_item","payload":{"text":"…"}})"
               "\n";
    log(day(0), "big.jsonl", big + started, 30);
    log(day(2), "older.jsonl", header("older"), 3600);
    log(day(1), "stale.jsonl", header("stale"), 86400);
    log(day(0), "notes.txt", header("txt"), 10);
    log(day(0), "empty.jsonl", "", 5);
    // The length is given because the first byte is a zero, which would otherwise end the string
    // at once.
    log(day(0), "binary.jsonl", std::string("\x00\xff\x13\x37", 4) + "garbage", 5);

    const auto files = CodexSessionScanner::scan(home.path(), now, calendar);
    // Of six files two remain, the newer first: the day-old log, the other extension, the empty
    // file and the binary one are left out.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].head.size(), CodexSessionLog::headBytes);
    EXPECT_EQ(files[0].tail.size(), CodexSessionLog::tailBytes);
    EXPECT_TRUE(files[0].tail.ends_with(started));
    // A log smaller than either limit comes back whole as both head and tail.
    EXPECT_EQ(files[1].head, header("older"));
    EXPECT_EQ(files[1].tail, header("older"));

    const auto sessions = CodexSessionLog::sessions(files, now);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].id, "codex-big");
    EXPECT_EQ(sessions[0].state, AgentState::working);
}

TEST_F(CodexSessionScannerTest, followsNoLinkAndWaitsOnNoPipe)
{
    const fs::path outside = log(home.path() / "outside", "x.jsonl", header("outside"), 10);
    fs::create_directories(day(0));
    fs::create_symlink(outside, day(0) / "linked.jsonl");
    touch(day(0) / "linked.jsonl", 10);
    // Opening a pipe to read normally blocks until someone writes, so a scan that simply opened it
    // would hang here.
    ASSERT_EQ(::mkfifo((day(0) / "pipe.jsonl").c_str(), 0600), 0);
    // A day folder that is a link to somewhere else.
    fs::create_directories(day(1).parent_path());
    // Only the parent was made above, since the link could not be created over an existing folder.
    // Followed, it would add "codex-outside" to the ids.
    fs::create_directory_symlink(home.path() / "outside", day(1));
    log(day(0), "real.jsonl", header("real"), 20);

    EXPECT_EQ(ids(), (std::vector<std::string>{"codex-real"}));
}

TEST_F(CodexSessionScannerTest, readsNoMoreLogsThanFiveSessionsNeed)
{
    for (int i = 0; i < 8; ++i) {
        const std::string id = "s" + std::to_string(i);
        // Ages run from 100 to 107 s while the folders rotate, so s0, s3 and s6 share day 0 and
        // the newest-first order has to cross folders.
        log(day(i % 3), id + ".jsonl", header(id), 100 + i);
    }
    // Two newer logs of one session count once; a newest log without a header counts for none.
    log(day(0), "s0-resumed.jsonl", header("s0"), 50);
    log(day(0), "headerless.jsonl", "{}\n", 1);

    const auto files = CodexSessionScanner::scan(home.path(), now, calendar);
    // Ten logs exist, and the five returned each give a different session, so neither the
    // headerless log nor the older log of s0 takes a place.
    EXPECT_EQ(files.size(), 5u);
    EXPECT_EQ(ids(), (std::vector<std::string>{"codex-s0", "codex-s1", "codex-s2", "codex-s3", "codex-s4"}));
    const auto sessions = CodexSessionLog::sessions(files, now);
    EXPECT_EQ(sessions[0].updatedAt, Date{static_cast<double>(static_cast<time_t>(now.secondsSince1970 - 50))});
}
