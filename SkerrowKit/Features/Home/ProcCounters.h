#pragma once

#include "SkerrowKit/Features/Home/SystemStats.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace skerrow {

/// Reads the Linux kernel's counter files, as text, for the system card.
namespace ProcCounters {

/// Bytes of physical memory in use and in all.
struct Memory {
    std::uint64_t used = 0;
    std::uint64_t total = 0;

    bool operator==(const Memory&) const = default;
};

/// The "cpu" line of /proc/stat: interrupts and stolen time count as busy, waiting for input as idle. At least the
/// four oldest fields, numbers only; the fields later kernels add are ignored.
std::optional<CPUTicks> cpuTicks(std::string_view stat);
/// /proc/meminfo's MemTotal less MemAvailable, in bytes; nothing when either is missing.
std::optional<Memory> memory(std::string_view meminfo);

}  // namespace ProcCounters
}  // namespace skerrow
