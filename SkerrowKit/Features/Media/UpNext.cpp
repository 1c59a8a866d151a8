/*
 * Reads the player's answer into the short list of tracks that come next. `parse` splits the text
 * into groups, takes the current index and the total from the header, and hands the parsed records
 * to `build`, which filters, sorts, cuts and perhaps wraps them. A bad header empties the whole
 * result, while a bad record is dropped on its own.
 */
#include "SkerrowKit/Features/Media/UpNext.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace skerrow::UpNext {
namespace {

std::vector<std::string_view> split(std::string_view text, char by)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(by, start);
        // Empty parts are kept, so the result has one part more than there are separators, and an
        // empty text gives one empty part. The views point into `text` and must not outlive it.
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::optional<std::int64_t> integer(std::string_view text)
{
    const std::string trimmed = TextUnits::trimmed(text);
    std::string_view digits = trimmed;
    // `from_chars` takes a minus but no plus, so a leading plus is removed by hand; "+-5" must be
    // refused here, or it would read as -5.
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        if (digits.starts_with('-')) return std::nullopt;
    }
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::vector<UpNextEntry> entries(std::string_view group)
{
    std::vector<UpNextEntry> found;
    for (const auto piece : split(group, '\x1e')) {
        // Each record ends with its separator, so the last piece is normally empty.
        if (piece.empty()) continue;
        const auto fields = split(piece, '\x1f');
        if (fields.size() != 3 || fields[1].empty()) continue;
        const auto index = integer(fields[0]);
        if (!index) continue;
        found.push_back({*index, std::string(fields[1]), std::string(fields[2])});
    }
    return found;
}

std::vector<UpNextEntry> sortedWithin(std::vector<UpNextEntry> list, std::int64_t low, std::int64_t high)
{
    std::erase_if(list, [&](const UpNextEntry& e) { return e.index < low || e.index > high; });
    // The stable sort leaves records with the same index in the order of the answer.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    return list;
}

}  // namespace

std::vector<UpNextEntry> build(std::int64_t c, std::int64_t t, bool shuffle, RepeatMode repeatMode,
                               std::vector<UpNextEntry> following, std::vector<UpNextEntry> head, std::int64_t n)
{
    if (n < 1 || t < 1 || c < 1 || t < c || shuffle || repeatMode == RepeatMode::one) return {};
    std::vector<UpNextEntry> next = sortedWithin(std::move(following), c + 1, t);
    if (std::int64_t(next.size()) > n) next.resize(std::size_t(n));
    const auto found = std::int64_t(next.size());
    // Wrapping needs every track after the current one to be accounted for, otherwise the list
    // would jump over a gap. With track 9 of 10 current and a limit of 3, finding track 10 is
    // enough, and tracks 1 and 2 follow it.
    if (found < n && repeatMode == RepeatMode::all && found >= t - c) {
        for (auto& entry : sortedWithin(std::move(head), 1, c - 1)) {
            if (std::int64_t(next.size()) >= n) break;
            next.push_back(std::move(entry));
        }
    }
    return next;
}

std::vector<UpNextEntry> parse(std::string_view answer, bool shuffle, RepeatMode repeatMode)
{
    const auto groups = split(answer, '\x1d');
    if (groups.size() != 3) return {};
    const auto header = split(groups[0], '\x1f');
    if (header.size() != 2) return {};
    const auto current = integer(header[0]);
    const auto total = integer(header[1]);
    if (!current || !total) return {};
    return build(*current, *total, shuffle, repeatMode, entries(groups[1]), entries(groups[2]), limit);
}

}  // namespace skerrow::UpNext
