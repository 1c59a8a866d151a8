/*
 * Parses the text of the kernel's stat and meminfo files into CPU tick counts and memory sizes.
 * Both public functions find their line by its label with `line`, cut words off it with `nextWord`
 * and convert them with `number`. A missing line or a malformed number travels up as nothing, so
 * the caller gets either a full reading or none.
 */
#include "SkerrowKit/Features/Home/ProcCounters.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace skerrow::ProcCounters {
namespace {

/// The line that starts with `label` followed by a blank, without its label.
std::optional<std::string_view> line(std::string_view text, std::string_view label)
{
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view current = text.substr(0, end);
        // The blank after the label is what keeps "cpu" from matching the per-processor lines
        // "cpu0", "cpu1" and so on.
        if (current.size() > label.size() && current.substr(0, label.size()) == label &&
            (current[label.size()] == ' ' || current[label.size()] == '\t')) {
            return current.substr(label.size());
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return std::nullopt;
}

// Cuts the next word off the front of `rest` and leaves the remainder there for the following
// call. An empty result means the line has no more words.
std::string_view nextWord(std::string_view& rest)
{
    const auto first = rest.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(first);
    const auto end = rest.find_first_of(" \t");
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    return word;
}

std::optional<std::uint64_t> number(std::string_view word)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be digits: "12kB" stops early and gives nothing, as do a minus sign
    // and a value too large for 64 bits.
    if (error != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
    return value;
}

/// "MemTotal:  16314800 kB" in bytes.
std::optional<std::uint64_t> kilobytes(std::string_view meminfo, std::string_view label)
{
    auto rest = line(meminfo, label);
    if (!rest) return std::nullopt;
    const auto value = number(nextWord(*rest));
    // Checked before multiplying, since the product would otherwise wrap round to a small number.
    if (!value || *value > UINT64_MAX / 1024) return std::nullopt;
    return *value * 1024;
}

}  // namespace

std::optional<CPUTicks> cpuTicks(std::string_view stat)
{
    auto rest = line(stat, "cpu");
    if (!rest) return std::nullopt;
    // user nice system idle iowait irq softirq steal; guest time is already part of user.
    std::array<std::uint64_t, 8> fields{};
    std::size_t read = 0;
    for (; read < fields.size(); ++read) {
        const std::string_view word = nextWord(*rest);
        // A line that ends early is fine: fields not read stay 0, and the count after the loop
        // decides whether there were enough.
        if (word.empty()) break;
        const auto value = number(word);
        if (!value) return std::nullopt;
        fields[read] = *value;
    }
    if (read < 4) return std::nullopt;
    const auto [user, nice, system, idle, iowait, irq, softirq, steal] = fields;
    // With "cpu 100 5 30 800 20 1 2 0" this gives user 100, system 30 + 1 + 2 + 0 = 33, idle 800 +
    // 20 = 820 and nice 5.
    return CPUTicks{.user = user, .system = system + irq + softirq + steal, .idle = idle + iowait, .nice = nice};
}

std::optional<Memory> memory(std::string_view meminfo)
{
    const auto total = kilobytes(meminfo, "MemTotal:");
    const auto available = kilobytes(meminfo, "MemAvailable:");
    if (!total || !available) return std::nullopt;
    // Should more be available than the total, used is 0, as the unsigned subtraction would wrap.
    return Memory{.used = *available > *total ? 0 : *total - *available, .total = *total};
}

}  // namespace skerrow::ProcCounters
