// Claude Code's status-line report, read by the helper's `--statusline` mode: one short line of the windows it
// holds, with percentages that stay within 0 to 100.
#include "SkerrowKit/Agents/HookHelper.h"
#include "SkerrowKit/Features/Usage/RateLimits.h"

#include "tests/fuzz/Fuzzing.h"

#include <cmath>

using namespace skerrow;
using skerrow::fuzz::expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view report = fuzz::text(data, size);
    const std::string printed = HookHelper::statusLineOutput(report);
    const auto limits = RateLimits::parse(report);
    expect(printed.empty() == !limits, "printed a line without windows, or none with them");
    if (!limits) return 0;

    expect(limits->fiveHour || limits->sevenDay, "read rate limits without a window");
    for (const auto& window : {limits->fiveHour, limits->sevenDay}) {
        if (!window) continue;
        expect(window->usedPercentage >= 0 && window->usedPercentage <= 100, "a percentage past 0 to 100");
        expect(!window->resetsAt || std::isfinite(window->resetsAt->secondsSince1970), "a renewal at no time");
    }
    // "5h 100% · 7d 100%" is the longest the line can be.
    expect(printed.size() <= std::string_view("5h 100% · 7d 100%").size(), "the status line grows with the report");
    expect(printed.find('\n') == std::string::npos, "the status line breaks");
    return 0;
}
