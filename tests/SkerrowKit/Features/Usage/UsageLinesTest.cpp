/*
 * Checks how usage records are drawn from a stream of JSON lines, both from one buffer and in
 * chunks. Each result pairs the records found with the bytes consumed, which end at a line feed
 * unless an oversized line is being dropped. The chunked reader holds the unfinished line between
 * calls, so chunks must be fed in stream order to the same reader.
 */
#include "SkerrowKit/Features/Usage/UsageLines.h"

#include "tests/support/TestSupport.h"

#include <string>

using namespace skerrow;

namespace {

// The tests give lines outputs of 1, 2 and 4, so a sum of 3 proves that the first two were read
// and the last was not.
std::string line(std::string_view id, int output)
{
    return std::string(R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","requestId":"r","message":{"id":")") +
           std::string(id) + R"(","usage":{"output_tokens":)" + std::to_string(output) + "}}}";
}

std::int64_t outputOf(const std::vector<UsageRecord>& records)
{
    std::int64_t sum = 0;
    for (const auto& record : records) sum += record.output;
    return sum;
}

}  // namespace

TEST(UsageLines, scanReadsWholeLinesThatPassBothByteTests)
{
    // Valid JSON, but the space after the colon fails the byte test that runs before any parsing,
    // so the line is skipped.
    const std::string spaced =
        R"({"type": "assistant","timestamp":"2025-03-10T10:00:00Z","message":{"usage":{"output_tokens":1}}})";
    const std::string noUsageKey =
        R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","message":{"tokens":{"output_tokens":1}}})";
    const std::string buffer = line("a", 1) + "\n\n" + spaced + "\n" + noUsageKey + "\n" + line("b", 2) + "\n" +
                               line("c", 4);
    const auto read = UsageLines::scan(buffer);
    EXPECT_EQ(read.records.size(), 2u);
    EXPECT_EQ(outputOf(read.records), 3);
    // Blank and skipped lines count as consumed too; only the last line, which has no line feed,
    // is left for a later read.
    EXPECT_EQ(read.consumed, buffer.size() - line("c", 4).size());

    // The last line feed is the third byte, so 3 bytes are done and the "b" waits.
    EXPECT_EQ(UsageLines::scan("a\n\nb").consumed, 3u);
    EXPECT_EQ(UsageLines::scan("no line feed").consumed, 0u);
}

TEST(UsageLineReader, aLineSplitOverChunksIsReadOnceItsLineFeedComes)
{
    const std::string stream = line("a", 1) + "\n" + line("b", 2) + "\n" + line("c", 4);
    // Steps of 7 put the cut at many places, inside keys and values and near line ends, without
    // trying each byte.
    for (std::size_t cut = 1; cut < stream.size(); cut += 7) {
        SCOPED_TRACE(cut);
        UsageLineReader reader;
        auto first = reader.feed(std::string_view(stream).substr(0, cut));
        auto second = reader.feed(std::string_view(stream).substr(cut));
        EXPECT_EQ(outputOf(first.records) + outputOf(second.records), 3);
        // The unfinished last line is never counted as consumed.
        EXPECT_EQ(first.consumed + second.consumed, stream.size() - line("c", 4).size());
    }
}

TEST(UsageLineReader, aLineOverTheLimitIsDroppedWholeAndNeverHeldBeyondIt)
{
    constexpr std::size_t mebibyte = 1024 * 1024;
    const std::string chunk(4 * mebibyte, 'x');
    UsageLineReader reader;
    for (int i = 0; i < 4; ++i) {
        const auto read = reader.feed(chunk);
        EXPECT_EQ(read.consumed, 0u) << i;  // 16 MiB pending is not over the limit
    }
    const auto dropped = reader.feed(chunk);
    // The fifth chunk brings the held line to 20 MiB. All of it counts as consumed, the 16 MiB
    // reported as 0 before included, so the total stays in step with the stream.
    EXPECT_EQ(dropped.consumed, 20 * mebibyte);
    EXPECT_EQ(reader.pendingBytes(), 0u);
    // The rest of the dropped line, however long, is passed over without being held.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(reader.feed(chunk).consumed, chunk.size());
    EXPECT_EQ(reader.pendingBytes(), 0u);
    // The first line feed only ends the dropped line; reading resumes after it, and the record
    // that follows must come out whole.
    const std::string tail = "yyy\n" + line("after", 9) + "\n";
    const auto after = reader.feed(tail);
    EXPECT_EQ(after.consumed, tail.size());
    EXPECT_EQ(outputOf(after.records), 9);
}

TEST(UsageLineReader, aLongLineWhoseLineFeedComesInTheChunkThatPassesTheLimitIsStillRead)
{
    constexpr std::size_t mebibyte = 1024 * 1024;
    // 19 MiB of content inside the record, then its line feed, read in 4 MiB chunks.
    const std::string big =
        R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","message":{"usage":{"output_tokens":3},"content":")" +
        std::string(19 * mebibyte, 'z') + "\"}}\n";
    // Four chunks leave 16 MiB pending and the fifth brings the rest together with the line feed.
    // The limit applies to a line still unfinished after a chunk, so this one is read despite its
    // 19 MiB.
    UsageLineReader reader;
    std::int64_t output = 0;
    std::uint64_t consumed = 0;
    for (std::size_t at = 0; at < big.size(); at += 4 * mebibyte) {
        const auto read = reader.feed(std::string_view(big).substr(at, 4 * mebibyte));
        output += outputOf(read.records);
        consumed += read.consumed;
    }
    EXPECT_EQ(output, 3);
    EXPECT_EQ(consumed, big.size());
}
