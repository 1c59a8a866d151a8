#pragma once

#include "SkerrowKit/Features/Home/SystemStats.h"

#include <optional>
#include <string>

namespace skerrow {

/// The machine's load as the kernel counts it: the CPU ticks of /proc/stat, the memory in use of /proc/meminfo and
/// the fill of the root volume. Each read is one short system query; a failure gives nothing.
class SystemCounters {
public:
    /// Tests point it at a folder of their own counter files and another volume.
    explicit SystemCounters(std::string procFolder = "/proc", std::string volume = "/");

    std::optional<CPUTicks> ticks() const;
    std::optional<double> memoryPercent() const;
    /// The used share of the volume, what is kept for the superuser counted as used.
    std::optional<double> diskPercent() const;

private:
    std::string m_proc;
    std::string m_volume;
};

}  // namespace skerrow
