/*
 * Parses text in the formats of Linux's /proc: a process's arguments, its stat line, the system's
 * boot time and the link to its executable. The functions take bytes already read and open no
 * files, so they keep no state and can be called in any order. The terminal number from `stat` is
 * meant for `ttyPath`, which turns it into a device path. Except for `commandLine` and
 * `executablePath`, input that does not fit gives an absent result.
 */
#include "SkerrowKit/Agents/ProcFiles.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <charconv>

namespace skerrow::ProcFiles {
namespace {

/// Valid UTF-8 as it stands; anything else with each bad sequence replaced.
std::string decoded(std::string_view bytes)
{
    if (TextUnits::isValidUTF8(bytes)) return std::string(bytes);
    return TextUnits::utf8(TextUnits::scalars(bytes));
}

// The whole text has to be the number: empty text, a leading space or "+", trailing characters
// such as "12a", and values too large for the type all give nothing.
template <typename Number>
std::optional<Number> number(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// Each argument ends with a NUL, so "a\0\0b\0" gives "a", "" and "b", with no extra empty entry
// after the last NUL. Empty input gives an empty list.
std::vector<std::string> commandLine(std::string_view bytes)
{
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos) {
            // Text after the last NUL, as in a cut-off read, is kept as a final argument.
            arguments.push_back(decoded(bytes.substr(start)));
            break;
        }
        arguments.push_back(decoded(bytes.substr(start, end - start)));
        start = end + 1;
    }
    return arguments;
}

std::optional<Stat> stat(std::string_view bytes)
{
    // "pid (comm) state ppid pgrp session tty_nr tpgid flags minflt cminflt majflt cmajflt utime stime cutime
    // cstime priority nice num_threads itrealvalue starttime ..."; comm is whatever the program named itself.
    const std::size_t close = bytes.rfind(')');
    // Searching from the end matters because the name may itself hold spaces and parentheses: in
    // "42 (a) b) S 1" the name is "a) b" and the fields begin at "S".
    if (close == std::string_view::npos) return std::nullopt;
    std::vector<std::string_view> fields;
    std::size_t at = close + 1;
    while (at < bytes.size() && fields.size() < 20) {
        while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\n')) ++at;
        const std::size_t end = std::min(bytes.find_first_of(" \n", at), bytes.size());
        // Trailing blanks leave `end` equal to `at`, so no empty field is added.
        if (end > at) fields.push_back(bytes.substr(at, end - at));
        at = end;
    }
    // Field 3 (state) is fields[0]; ppid is field 4, tty_nr field 7, starttime field 22.
    if (fields.size() < 20) return std::nullopt;
    const auto parent = number<std::int32_t>(fields[1]);
    const auto tty = number<std::int64_t>(fields[4]);
    const auto start = number<std::uint64_t>(fields[19]);
    if (!parent || !tty || !start) return std::nullopt;
    return Stat{*parent, *tty, *start};
}

// Linux packs the low 8 bits of the minor number at the bottom, 12 bits of major above them, and
// the rest of the minor from bit 20. So 34819, or 0x8803, is major 136 and minor 3, giving
// "/dev/pts/3". Zero means no terminal.
std::optional<std::string> ttyPath(std::int64_t ttyNumber)
{
    if (ttyNumber <= 0) return std::nullopt;
    const auto device = static_cast<std::uint64_t>(ttyNumber);
    const std::uint64_t major = (device >> 8) & 0xfff;
    const std::uint64_t minor = (device & 0xff) | ((device >> 12) & 0xfff00);
    // Each of the eight majors covers 256 terminals, so major 137 with minor 5 is "/dev/pts/261".
    if (major >= 136 && major <= 143) return "/dev/pts/" + std::to_string(minor + (major - 136) * 256);
    // Minor numbers from 64 up under major 4 are serial ports, not virtual consoles, so they get
    // no path here.
    if (major == 4 && minor >= 1 && minor < 64) return "/dev/tty" + std::to_string(minor);
    return std::nullopt;
}

std::optional<std::int64_t> bootTime(std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
        const std::string_view line = bytes.substr(at, end - at);
        // The first matching line decides; if its value is not a whole number the result is
        // absent, and later lines are not tried.
        if (line.starts_with("btime ")) return number<std::int64_t>(TextUnits::trimmed(line.substr(6)));
        at = end + 1;
    }
    return std::nullopt;
}

// Linux adds this ending to the link once the running program's file has been removed or replaced,
// so "/usr/bin/tool (deleted)" gives "/usr/bin/tool".
std::string executablePath(std::string_view link)
{
    constexpr std::string_view deleted = " (deleted)";
    if (link.ends_with(deleted)) link.remove_suffix(deleted.size());
    return std::string(link);
}

}  // namespace skerrow::ProcFiles
