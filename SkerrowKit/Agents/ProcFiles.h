#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Readers of the text files the kernel keeps under /proc for each process, as the process scan needs them. Pure:
/// they take the bytes read and never touch the file system.
namespace ProcFiles {

/// The fields of "/proc/<pid>/stat" the scan uses.
struct Stat {
    std::int32_t parentID = 0;
    /// The controlling terminal's device number; 0 for none.
    std::int64_t ttyNumber = 0;
    /// Clock ticks from boot to the process's start.
    std::uint64_t startTicks = 0;
    bool operator==(const Stat&) const = default;
};

/// The argument vector of "/proc/<pid>/cmdline": NUL-separated, an empty text between two NULs an argument of its
/// own, the final NUL ending the last one. Invalid UTF-8 is replaced.
std::vector<std::string> commandLine(std::string_view bytes);

/// Nothing when the line is cut short or a field is not a number. The program name between the parentheses may
/// hold anything, parentheses and blanks included.
std::optional<Stat> stat(std::string_view bytes);

/// "/dev/pts/<n>" for a pseudo-terminal, "/dev/tty<n>" for a virtual console; nothing for none or another device.
std::optional<std::string> ttyPath(std::int64_t ttyNumber);

/// The boot time in seconds since 1970 from the "btime" line of "/proc/stat".
std::optional<std::int64_t> bootTime(std::string_view bytes);

/// The executable link's target without the " (deleted)" the kernel adds once the file was replaced.
std::string executablePath(std::string_view link);

}  // namespace ProcFiles
}  // namespace skerrow
