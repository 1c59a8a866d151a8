#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace skerrow {

/// One reading of the machine's cumulative CPU time counters, summed over all processors since it started.
struct CPUTicks {
    std::uint64_t user = 0;
    std::uint64_t system = 0;
    std::uint64_t idle = 0;
    std::uint64_t nice = 0;

    bool operator==(const CPUTicks&) const = default;
};

/// Turns the system card's raw counters into percentages and keeps its CPU history bounded. Every percentage is
/// 0 to 100 at full precision; no value means the input allowed no measurement, which is not 0.
namespace SystemStats {

inline constexpr int historyLimit = 30;

/// Not finite or not above 0 gives 0, above 100 gives 100.
double clamped(double percent);
/// The busy share of the ticks between two readings; nothing when idle went down or the total did not grow.
std::optional<double> cpuPercent(const CPUTicks& from, const CPUTicks& to);
/// Nothing for a total of 0; used above total gives 100.
std::optional<double> memoryPercent(std::uint64_t used, std::uint64_t total);
/// The used share of a volume; nothing for a total of 0, more available than total gives 0.
std::optional<double> diskPercent(std::uint64_t available, std::uint64_t total);
/// The history with one more (clamped) value, only the latest `historyLimit` kept.
std::vector<double> appending(double percent, const std::vector<double>& history);

}  // namespace SystemStats
}  // namespace skerrow
