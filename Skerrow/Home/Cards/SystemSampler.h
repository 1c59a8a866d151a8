#pragma once

#include "SkerrowKit/Features/Home/SystemStats.h"

#include <functional>
#include <optional>
#include <vector>

namespace skerrow {

/// The system card's measurements, one step per `sample()`: the CPU share since the previous step, the memory and
/// disk shares, and the CPU history. It keeps no timer; the card decides when it samples.
class SystemSampler {
public:
    struct Readers {
        std::function<std::optional<CPUTicks>()> ticks;
        std::function<std::optional<double>()> memory;
        std::function<std::optional<double>()> disk;
    };

    explicit SystemSampler(Readers readers) : m_readers(std::move(readers)) {}

    /// The CPU value needs the previous step's reading, also when this one failed: a failed read costs the next
    /// step its value too. Memory and disk are replaced every step, empty values included.
    void sample();
    /// A new run: the graph starts empty and the first CPU value comes with the second step.
    void restart();

    /// Empty until a measurement succeeds, then the last one that did.
    std::optional<double> cpu() const { return m_cpu; }
    std::optional<double> memory() const { return m_memory; }
    std::optional<double> disk() const { return m_disk; }
    /// Oldest first, at most `SystemStats::historyLimit` values.
    const std::vector<double>& history() const { return m_history; }

private:
    Readers m_readers;
    std::optional<double> m_cpu;
    std::optional<double> m_memory;
    std::optional<double> m_disk;
    std::vector<double> m_history;
    std::optional<CPUTicks> m_last;
};

}  // namespace skerrow
