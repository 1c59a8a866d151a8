// The usage logs and replies: Claude Code's transcripts read whole or as they grow, in pieces cut anywhere, give
// the same records, with counts that cannot overflow a sum and memory bounded by the longest line; Codex's
// session logs and the usage replies give windows with a name and a real time.
#include "SkerrowKit/Features/Usage/ClaudeCredentials.h"
#include "SkerrowKit/Features/Usage/CodexRemoteUsage.h"
#include "SkerrowKit/Features/Usage/CodexUsage.h"
#include "SkerrowKit/Features/Usage/PlanUsage.h"
#include "SkerrowKit/Features/Usage/UsageLines.h"
#include "SkerrowKit/Features/Usage/UsageRecord.h"

#include "tests/fuzz/Fuzzing.h"

#include <cmath>

using namespace skerrow;
using skerrow::fuzz::expect;

namespace {

void expectReadable(const std::vector<PlanUsage::Window>& windows)
{
    for (const auto& window : windows) {
        expect(!window.id.empty(), "a window without a name");
        expect(std::isfinite(window.usedPercentage), "a window used by no number");
        expect(!window.resetsAt || std::isfinite(window.resetsAt->secondsSince1970), "a window renewed at no time");
    }
}

void transcripts(std::string_view text, std::uint32_t seed)
{
    const UsageLinesRead whole = UsageLines::scan(text);
    const auto lastLine = text.rfind('\n');
    expect(whole.consumed == (lastLine == std::string_view::npos ? 0 : lastLine + 1), "not every whole line was read");
    for (const auto& record : whole.records) {
        for (const std::int64_t count : {record.input, record.output, record.cacheCreation, record.cacheRead}) {
            expect(count >= 0 && count <= UsageRecord::maxCount, "a count past its bound");
        }
        expect(std::isfinite(record.timestamp.secondsSince1970), "a record at no time");
    }

    UsageLineReader growing;
    UsageLineReader bounded(64);
    std::vector<UsageRecord> records;
    std::uint64_t consumed = 0, boundedConsumed = 0;
    for (const auto piece : fuzz::pieces(text, seed)) {
        auto read = growing.feed(piece);
        records.insert(records.end(), read.records.begin(), read.records.end());
        consumed += read.consumed;
        boundedConsumed += bounded.feed(piece).consumed;
        expect(bounded.pendingBytes() <= 64, "a reader holds more than its longest line");
        // Inside a dropped line the scan keeps that it is, and skips the rest of it when it reads on.
        expect(bounded.isSkipping() || boundedConsumed == 0 || text[boundedConsumed - 1] == '\n',
               "an offset inside a line");
    }
    expect(records == whole.records && consumed == whole.consumed, "read as it grows, the transcript reads otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::text(data, size);
    transcripts(text, size > 0 ? data[0] : 0);

    const Date now{1741431600};
    if (const auto windows = CodexUsage::latest(text, now)) expectReadable(*windows);
    if (const auto windows = CodexRemoteUsage::parse(text, now)) expectReadable(*windows);
    if (const auto plan = PlanUsage::parse(text)) {
        expect(!plan->windows.empty(), "a plan without windows");
        expectReadable(plan->windows);
    }
    ClaudeCredentials::parse(text);
    CodexRemoteUsage::parseAuth(text);
    return 0;
}
