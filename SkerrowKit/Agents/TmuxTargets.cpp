/*
 * Picks one pane or one client out of tab-separated tmux listings. Both lookups walk the text
 * through eachLine, which hands a visitor the fields of each non-empty line, and keep a line only
 * when its field count and ids fit. The results own copies of the text, so they outlive the
 * listing.
 */
#include "SkerrowKit/Agents/TmuxTargets.h"

#include "SkerrowKit/Agents/TerminalJump.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

namespace skerrow::TmuxTargets {
namespace {

std::vector<std::string_view> split(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    // A separator at the end leaves a last empty field, so "a\t" gives two fields and empty text
    // gives one.
    for (std::size_t start = 0;;) {
        const std::size_t at = line.find(separator, start);
        fields.push_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return fields;
        start = at + 1;
    }
}

template <typename Visit>
void eachLine(std::string_view listing, Visit visit)
{
    for (const auto line : split(listing, '\n')) {
        if (!line.empty()) visit(split(line, '\t'));
    }
}

}  // namespace

bool isID(std::string_view text, char sigil)
{
    return text.size() >= 2 && text.front() == sigil &&
           std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<Pane> pane(std::string_view listing, std::string_view tty)
{
    std::optional<Pane> found;
    eachLine(listing, [&](const std::vector<std::string_view>& fields) {
        // The visitor can't stop the walk, so lines after the first match are passed over here.
        if (found || fields.size() != 4 || fields[0] != tty) return;
        if (!isID(fields[1], '$') || !isID(fields[2], '@') || !isID(fields[3], '%')) return;
        found = Pane{std::string(fields[1]), std::string(fields[2]), std::string(fields[3])};
    });
    return found;
}

std::optional<Client> latestClient(std::string_view listing)
{
    std::optional<Client> latest;
    std::uint64_t latestActivity = 0;
    eachLine(listing, [&](const std::vector<std::string_view>& fields) {
        if (fields.size() != 3 || !isID(fields[2], '$') || !TerminalJump::validTTY(fields[1])) return;
        std::uint64_t activity = 0;
        const auto [end, error] = std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), activity);
        // The whole field must be a number: "12x" stops at the x, and an overflow sets the error.
        if (error != std::errc{} || end != fields[0].data() + fields[0].size()) return;
        // On equal activity the client listed first stays.
        if (latest && activity <= latestActivity) return;
        latest = Client{std::string(fields[1]), std::string(fields[2])};
        latestActivity = activity;
    });
    return latest;
}

}  // namespace skerrow::TmuxTargets
