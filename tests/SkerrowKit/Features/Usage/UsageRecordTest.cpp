/*
 * Checks how one transcript line becomes a usage record: its timestamp, its token counts and the
 * hashed key that identifies it. Parsing accepts only complete JSON objects of the assistant type
 * with a readable timestamp and a usage object. Within usage it is lenient and a bad count reads
 * as 0, while a wrong shape elsewhere mostly refuses the line. The date parser and the hash are
 * also tested alone, as the record tests rely on both.
 */
#include "SkerrowKit/Features/Usage/UsageRecord.h"

#include "tests/support/TestSupport.h"

#include <cstdint>
#include <string>

using namespace skerrow;
using skerrow::test::readFixture;

TEST(UsageRecord, parseDateReadsTheFormsTranscriptsAndReportsUse)
{
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    // The offset is subtracted to reach UTC: 02:30 at +02:30 and 21:00 the evening before at
    // -03:00 are both midnight on 1 January. A second of 60 runs on into the next minute. A zone
    // is required, and an offset needs its colon.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0.0},
        {"2024-02-29T23:59:59.5Z", 1709251199.5},
        {"2024-01-01T00:00:00+00:00", 1704067200.0},
        {"2024-01-01T02:30:00+02:30", 1704067200.0},
        {"2023-12-31T21:00:00.250-03:00", 1704067200.25},
        // 31 February is 2 March in a leap year: the day is not checked against the month.
        {"2024-02-31T00:00:00Z", 1709337600.0},
        {"2024-01-01T00:00:60Z", 1704067260.0},
        {"", std::nullopt},
        {"2024-01-01T00:00:00.Z", std::nullopt},  // 21 bytes, and no fraction digit either
        {"2024-13-01T00:00:00Z", std::nullopt},
        {"2024-01-01 00:00:00Z", std::nullopt},
        {"2024-01-01T00:00:00", std::nullopt},
        {"2024-01-01T00:00:00+0000", std::nullopt},
        {"2024-01-01T00:00:0xZ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = UsageRecord::parseDate(c.text);
        // Must stop the test on a mismatch, since the expected seconds are dereferenced below
        // whenever a date came back.
        ASSERT_EQ(date.has_value(), c.seconds.has_value());
        if (date) {
            EXPECT_DOUBLE_EQ(date->secondsSince1970, *c.seconds);
        }
    }
}

TEST(UsageRecord, fastPathTakesOnlyUtcWithZ)
{
    EXPECT_TRUE(UsageRecord::fastUTC("2024-01-01T00:00:00.123Z"));
    // The same instant as with Z and a form parseDate accepts, so a refusal here only means that
    // the slower path has to read it.
    EXPECT_FALSE(UsageRecord::fastUTC("2024-01-01T00:00:00+00:00"));
    EXPECT_FALSE(UsageRecord::fastUTC("2024-01-01T00:00:0Z"));
}

namespace {

// The extra text is pasted between two commas as raw JSON members, so it must hold at least one
// member and no comma at either end; an empty one would make the line invalid.
std::string assistantLine(std::string_view usage, std::string_view extra = R"("uuid":"u1","requestId":"req_1")")
{
    return std::string(R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z",)") + std::string(extra) +
           R"(,"message":{"id":"msg_1","usage":)" + std::string(usage) + "}}";
}

}  // namespace

TEST(UsageRecord, parseReadsTheCountsOfAnAssistantLine)
{
    const auto record = UsageRecord::parse(assistantLine(
        R"({"input_tokens":10,"output_tokens":5,"cache_creation_input_tokens":7,"cache_read_input_tokens":100})"));
    ASSERT_TRUE(record);
    // The counts go in the order input, output, cache creation, cache read. The message id is used
    // for the key although the line also has a uuid.
    EXPECT_EQ(*record, UsageRecord("msg_1|req_1", Date{1741600800}, 10, 5, 7, 100));
    // Cache tokens are part of the total: 10 + 5 + 7 + 100.
    EXPECT_EQ(record->total(), 122);

    // Counts lines from 0 by stepping past one line feed for each index, so the fixture must have
    // at least that many.
    const auto fixtureLine = [](int index) {
        const std::string text = readFixture("usage/transcript.jsonl");
        std::size_t from = 0;
        for (int i = 0; i < index; ++i) from = text.find('\n', from) + 1;
        return text.substr(from, text.find('\n', from) - from);
    };
    EXPECT_EQ(UsageRecord::parse(fixtureLine(1)), UsageRecord("msg_01|req_01", Date{1741602001.5}, 10, 5, 100, 3000));
    EXPECT_FALSE(UsageRecord::parse(fixtureLine(0)));  // a user line
}

TEST(UsageRecord, countsThatAreNotCountsReadAsZero)
{
    struct Case {
        const char* value;
        std::int64_t count;
    };
    // Fractions are cut, not rounded, so 12.9 gives 12. The highest count taken is 1000000000000;
    // one more gives 0 rather than the bound, so an absurd figure cannot swell a sum. Numbers too
    // big for 64 bits and values of other types also give 0.
    const Case cases[] = {
        {"12", 12},
        {"12.9", 12},
        {"-5", 0},
        {"-0.5", 0},
        {"1000000000000", 1'000'000'000'000},
        {"1000000000001", 0},
        {"2000000000000", 0},
        {"18446744073709551615", 0},
        {"1e300", 0},
        {"123456789012345678901234567890", 0},
        {"\"12\"", 0},
        {"true", 0},
        {"null", 0},
        {"{\"n\":1}", 0},
        {"[1]", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto record = UsageRecord::parse(assistantLine(std::string(R"({"output_tokens":)") + c.value + "}"));
        // A bad count does not cost the line: the record is still made, with that count at 0.
        ASSERT_TRUE(record);
        EXPECT_EQ(record->output, c.count);
        EXPECT_EQ(record->input, 0);
    }
}

TEST(UsageRecord, parseRefusesLinesOfAnotherShape)
{
    // A uuid that is a number or a requestId that is an object refuses the whole line, unlike a
    // message id of the wrong type, which is just passed over. Text after the closing brace and a
    // missing brace are refused as well.
    const char* lines[] = {
        R"({"type":"user","timestamp":"2025-03-10T10:00:00Z","message":{"usage":{"output_tokens":1}}})",
        R"({"type":"Assistant","timestamp":"2025-03-10T10:00:00Z","message":{"usage":{"output_tokens":1}}})",
        R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","message":{"id":"m"}})",
        R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","message":{"usage":null}})",
        R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","message":{"usage":[1]}})",
        R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","message":"text"})",
        R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z"})",
        R"({"type":"assistant","timestamp":12,"message":{"usage":{}}})",
        R"({"type":"assistant","timestamp":"yesterday","message":{"usage":{}}})",
        R"({"type":"assistant","message":{"usage":{}}})",
        R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","uuid":7,"message":{"usage":{}}})",
        R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","requestId":{},"message":{"usage":{}}})",
        R"({"type":["assistant"],"timestamp":"2025-03-10T10:00:00Z","message":{"usage":{}}})",
        R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","message":{"usage":{}}} trailing)",
        R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","message":{"usage":{})",
        R"(["type","assistant"])",
        R"("assistant")",
        "",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(UsageRecord::parse(line));
    }
    // Deeper than any reader of ours goes: refused, not recursed into.
    std::string deep = R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","message":{"usage":{}},"x":)";
    // The nesting sits in a member the record does not use, in a line that would otherwise be
    // accepted, so depth alone is the reason for the refusal.
    deep += std::string(100'000, '[') + std::string(100'000, ']') + "}";
    EXPECT_FALSE(UsageRecord::parse(deep));
}

TEST(UsageRecord, theKeyFallsBackFromTheMessageIdToTheUuidToTheTimestamp)
{
    struct Case {
        const char* line;
        const char* keyText;
    };
    // The text hashed is the id, a bar and the requestId, and the bar stays when there is no
    // requestId, as in "u1|". An id that is not a string is skipped and the next candidate is
    // tried; the timestamp, which a valid line must have, comes last.
    const Case cases[] = {
        {R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","uuid":"u1","requestId":"req_1","message":{"id":"msg_1","usage":{}}})",
         "msg_1|req_1"},
        {R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","uuid":"u1","message":{"usage":{}}})", "u1|"},
        {R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","uuid":"u1","message":{"id":5,"usage":{}}})", "u1|"},
        {R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","message":{"id":{"a":"b"},"usage":{}}})",
         "2025-03-10T10:00:00Z|"},
        {R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","uuid":null,"message":{"id":null,"usage":{}}})",
         "2025-03-10T10:00:00Z|"},
        // A repeated member replaces the earlier one, message and usage included.
        {R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","message":{"id":"a","usage":{}},"message":{"id":"b","usage":{}}})",
         "b|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto record = UsageRecord::parse(c.line);
        ASSERT_TRUE(record);
        // The record holds only the hash, so the expected text is hashed in the same way before
        // comparing.
        EXPECT_EQ(record->key, UsageRecord::keyHash(c.keyText));
    }
    // The later null replaces the good message, so no usage is left and the line is refused.
    EXPECT_FALSE(UsageRecord::parse(
        R"({"type":"assistant","timestamp":"2025-03-10T10:00:00Z","message":{"usage":{}},"message":null})"));
}

TEST(UsageRecord, keyHashIsFnv1a)
{
    // With no bytes to mix in, the result is the 64-bit FNV offset basis itself. Fixed values
    // catch a change to the hash that the key tests above would miss, as they use keyHash on both
    // sides.
    EXPECT_EQ(UsageRecord::keyHash(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(UsageRecord::keyHash("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(UsageRecord::keyHash("foobar"), 0x85944171f73967e8ULL);
}
