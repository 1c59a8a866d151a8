/*
 * Works out CPU, memory and disk percentages from raw counters, and extends the history with a new
 * value. The results pass through `clamped`; the unsigned counters are compared before they are
 * subtracted, because a negative difference would wrap to a huge number.
 */
#include "SkerrowKit/Features/Home/SystemStats.h"

#include <cmath>

namespace skerrow::SystemStats {
namespace {

std::uint64_t total(const CPUTicks& ticks) { return ticks.user + ticks.system + ticks.idle + ticks.nice; }

}  // namespace

double clamped(double percent)
{
    // Infinity gives 0 as well, not 100, because this test comes first.
    if (!std::isfinite(percent) || percent <= 0) return 0;
    return percent > 100 ? 100 : percent;
}

std::optional<double> cpuPercent(const CPUTicks& from, const CPUTicks& to)
{
    if (to.idle < from.idle) return std::nullopt;
    if (total(to) <= total(from)) return std::nullopt;
    const double elapsed = double(total(to) - total(from));
    // In doubles: an idle step larger than the whole (another counter went back) clamps to 0.
    const double idle = double(to.idle - from.idle);
    // From a total of 1000 with 800 idle to 1100 with 875 idle, 100 ticks passed, 75 of them idle,
    // which gives 25 %.
    return clamped((elapsed - idle) / elapsed * 100);
}

std::optional<double> memoryPercent(std::uint64_t used, std::uint64_t total)
{
    if (total == 0) return std::nullopt;
    return clamped(double(used) / double(total) * 100);
}

std::optional<double> diskPercent(std::uint64_t available, std::uint64_t total)
{
    if (total == 0) return std::nullopt;
    const std::uint64_t used = available > total ? 0 : total - available;
    return clamped(double(used) / double(total) * 100);
}

std::vector<double> appending(double percent, const std::vector<double>& history)
{
    std::vector<double> next = history;
    next.push_back(clamped(percent));
    // Drops from the front, so the oldest values go and the last 30 stay in order.
    if (next.size() > std::size_t(historyLimit)) next.erase(next.begin(), next.end() - historyLimit);
    return next;
}

}  // namespace skerrow::SystemStats
