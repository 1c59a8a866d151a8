#include "SkerrowKit/Features/Usage/UsageScanner.h"

#include "SkerrowKit/Features/Usage/UsageSummary.h"
#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

/// 2025-03-10T14:55:00Z, a little after the fixture's last record.
constexpr Date now{1741618500};

std::string line(std::string_view id, int output, std::string_view timestamp = "2025-03-10T12:00:00Z")
{
    return std::string(R"({"type":"assistant","timestamp":")") + std::string(timestamp) +
           R"(","requestId":"r","message":{"id":")" + std::string(id) + R"(","usage":{"output_tokens":)" +
           std::to_string(output) + "}}}\n";
}

void append(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << bytes;
}

void setModified(const fs::path& path, Date when)
{
    const timespec times[2] = {{static_cast<time_t>(when.secondsSince1970), 0},
                               {static_cast<time_t>(when.secondsSince1970), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::int64_t outputOf(const std::vector<UsageRecord>& records)
{
    std::int64_t sum = 0;
    for (const auto& record : records) sum += record.output;
    return sum;
}

class UsageScannerTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(projects / "-home-dev-shop-api"); }

    fs::path transcript(std::string_view name = "session.jsonl") const
    {
        return projects / "-home-dev-shop-api" / name;
    }
    /// Every file is dated just before `now`, so none falls outside the horizon unless a test moves it.
    void write(const fs::path& path, std::string_view bytes)
    {
        fs::create_directories(path.parent_path());
        writeFile(path, bytes);
        setModified(path, now - 60);
    }

    TempHome home;
    fs::path projects = home.path() / ".claude" / "projects";
    UsageScanner scanner{UsageScanner::projectsFolder(home.path().string())};
};

}  // namespace

TEST_F(UsageScannerTest, readsEveryTranscriptBelowTheFolderAndSumsThemOnce)
{
    write(transcript(), readFixture("usage/transcript.jsonl"));
    write(transcript("5f0c/subagents/agent-1.jsonl"), line("sub", 7));
    const auto records = scanner.scan(now);
    EXPECT_EQ(records.size(), 4u);  // the duplicate line is a record too; the summary drops it
    const auto summary = UsageSummary::make(records, now, *Calendar::inTimeZone("UTC"));
    EXPECT_EQ(summary.blockStart, Date{1741600800});
    EXPECT_EQ(summary.blockTokens, 3165 + 7);
    EXPECT_EQ(summary.blockOutput, 53 + 7);
    EXPECT_EQ(scanner.lastCounters().filesOpened, 2u);
}

TEST_F(UsageScannerTest, aRescanReadsOnlyWhatWasAppended)
{
    write(transcript(), line("a", 1) + line("b", 2));
    write(transcript("other.jsonl"), line("c", 4));
    EXPECT_EQ(outputOf(scanner.scan(now)), 7);

    EXPECT_EQ(outputOf(scanner.scan(now)), 7);
    EXPECT_EQ(scanner.lastCounters(), (UsageScanner::Counters{2, 0, 0}));

    const std::string more = line("d", 8);
    append(transcript(), more);
    EXPECT_EQ(outputOf(scanner.scan(now)), 15);
    EXPECT_EQ(scanner.lastCounters(), (UsageScanner::Counters{2, 1, more.size()}));
}

TEST_F(UsageScannerTest, aLineCountsOnlyOnceItsLineFeedIsWritten)
{
    std::string last = line("b", 2);
    last.pop_back();
    write(transcript(), line("a", 1) + last);
    EXPECT_EQ(outputOf(scanner.scan(now)), 1);
    append(transcript(), "\n");
    EXPECT_EQ(outputOf(scanner.scan(now)), 3);
    // The unfinished line is read again whole: its bytes and the line feed.
    EXPECT_EQ(scanner.lastCounters().bytesRead, last.size() + 1);
}

TEST_F(UsageScannerTest, aRescanOfUnchangedFilesHandsBackTheSameRecordsWithoutCopyingThem)
{
    write(transcript(), line("a", 1) + line("b", 2));
    write(transcript("other.jsonl"), line("c", 4));
    const UsageRecord* first = scanner.scan(now).data();

    const auto& again = scanner.scan(now);
    EXPECT_EQ(again.data(), first);
    EXPECT_EQ(outputOf(again), 7);
}

TEST_F(UsageScannerTest, aTruncatedOrEmptiedFileIsReadAfresh)
{
    // The records of a file beside it stay through every change.
    write(transcript("other.jsonl"), line("x", 16));
    write(transcript(), line("a", 1) + line("b", 2));
    EXPECT_EQ(outputOf(scanner.scan(now)), 16 + 3);

    writeFile(transcript(), line("c", 4));  // shorter than what was read
    EXPECT_EQ(outputOf(scanner.scan(now)), 16 + 4);

    writeFile(transcript(), "");
    EXPECT_EQ(outputOf(scanner.scan(now)), 16 + 0);
    EXPECT_EQ(scanner.lastCounters().filesOpened, 0u);

    writeFile(transcript(), line("d", 8));
    EXPECT_EQ(outputOf(scanner.scan(now)), 16 + 8);
}

TEST_F(UsageScannerTest, onlyRecentRegularJsonlFilesAreRead)
{
    write(transcript(), line("a", 1));
    write(transcript("upper.JSONL"), line("b", 2));
    write(transcript("plain.json"), line("c", 4));
    write(transcript("old.jsonl"), line("d", 8));
    setModified(transcript("old.jsonl"), now - UsageScanner::horizon - 1);
    write(transcript("week.jsonl"), line("e", 16, "2025-03-01T00:00:00Z") + line("f", 32, "2025-03-09T00:00:00Z"));
    fs::create_directories(transcript("folder.jsonl"));
    ASSERT_EQ(::mkfifo(transcript("pipe.jsonl").c_str(), 0600), 0);
    EXPECT_EQ(outputOf(scanner.scan(now)), 1 + 32);  // the record of 1 March is older than the horizon
}

TEST_F(UsageScannerTest, aFileThatFallsOutOfTheHorizonOrGoesIsForgotten)
{
    write(transcript(), line("a", 1));
    write(transcript("gone.jsonl"), line("b", 2));
    EXPECT_EQ(outputOf(scanner.scan(now)), 3);
    fs::remove(transcript("gone.jsonl"));
    EXPECT_EQ(outputOf(scanner.scan(now)), 1);
    setModified(transcript(), now - UsageScanner::horizon - 1);
    EXPECT_EQ(outputOf(scanner.scan(now)), 0);
    fs::remove_all(projects);
    EXPECT_TRUE(scanner.scan(now).empty());
}

TEST_F(UsageScannerTest, linksAreNeverFollowed)
{
    write(transcript(), line("a", 1));
    const fs::path outside = home.path() / "elsewhere";
    write(outside / "secret.jsonl", line("x", 100));
    fs::create_directory_symlink(outside, projects / "linked");
    fs::create_symlink(outside / "secret.jsonl", transcript("linked.jsonl"));
    // A loop: the walk must end.
    fs::create_directory_symlink(projects, projects / "-home-dev-shop-api" / "loop");
    EXPECT_EQ(outputOf(scanner.scan(now)), 1);
}

TEST_F(UsageScannerTest, aHugeLineIsSkippedWithinItsCap)
{
    // A sparse gibibyte with no line feed, then a record: the scan passes over it holding at most its cap.
    write(transcript(), "");
    {
        const int fd = ::open(transcript().c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(1) << 30), 0);
        ::close(fd);
    }
    append(transcript(), "\n" + line("after", 5));
    setModified(transcript(), now - 60);
    EXPECT_EQ(outputOf(scanner.scan(now)), 5);
    EXPECT_EQ(outputOf(scanner.scan(now)), 5);
    EXPECT_EQ(scanner.lastCounters().bytesRead, 0u);
}

TEST_F(UsageScannerTest, aFileRewrittenUnderTheSamePathIsReadFromItsStart)
{
    write(transcript(), line("a", 1));
    EXPECT_EQ(outputOf(scanner.scan(now)), 1);

    // In place and longer: the byte before the old offset is no longer the line feed read there.
    {
        InPlaceEditor editor(transcript());
        editor.write(line("bb", 2) + line("c", 4));
    }
    EXPECT_EQ(outputOf(scanner.scan(now)), 6);

    // Replaced by another file, as an editor that saves by renaming does.
    const fs::path fresh = transcript("fresh.tmp");
    write(fresh, line("d", 8) + line("e", 16) + line("f", 32));
    fs::rename(fresh, transcript());
    EXPECT_EQ(outputOf(scanner.scan(now)), 56);
}

TEST_F(UsageScannerTest, filesReadOnSeveralThreadsJoinInTheOrderOfTheWalk)
{
    // More files than a batch, over several folders; file i holds 1 to 7 records whose output is i * 1000 + line.
    const int files = 2 * static_cast<int>(UsageScanner::batch) + 5;
    std::uint64_t bytes = 0;
    for (int i = 0; i < files; ++i) {
        std::string text;
        for (int j = 0; j <= i % 7; ++j) text += line("f" + std::to_string(i) + "-" + std::to_string(j), i * 1000 + j);
        bytes += text.size();
        write(projects / ("-home-dev-p" + std::to_string(i % 3)) / ("s" + std::to_string(i) + ".jsonl"), text);
    }
    const std::vector<UsageRecord> first = scanner.scan(now);
    EXPECT_EQ(scanner.lastCounters(), (UsageScanner::Counters{std::uint64_t(files), std::uint64_t(files), bytes}));
    // The walk's order is the folders' listing order, depth first, as the directory iterator lists them too:
    // each file's records in one run, in line order, the files in that order.
    std::vector<std::int64_t> walked, outputs;
    for (const auto& entry : fs::recursive_directory_iterator(projects)) {
        if (!entry.is_regular_file()) continue;
        const int i = std::stoi(entry.path().stem().string().substr(1));
        for (int j = 0; j <= i % 7; ++j) walked.push_back(i * 1000 + j);
    }
    for (const auto& record : first) outputs.push_back(record.output);
    EXPECT_EQ(outputs, walked);
    for (int round = 0; round < 3; ++round) {
        UsageScanner fresh(UsageScanner::projectsFolder(home.path().string()));
        EXPECT_EQ(fresh.scan(now), first);
    }
}
