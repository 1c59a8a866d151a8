#include "SkerrowKit/Features/Tray/DisplayFileName.h"

#include "SkerrowKit/Features/Tray/FileNaming.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <optional>
#include <vector>

namespace skerrow::DisplayFileName {
namespace {

/// The first `kept` characters of `characters`, half at its start and half at its end, around "…".
std::string cut(const std::vector<std::string>& characters, std::size_t kept)
{
    const std::size_t head = (kept + 1) / 2;
    std::string out;
    for (std::size_t i = 0; i < head; ++i) out += characters[i];
    out += "…";
    for (std::size_t i = characters.size() - (kept - head); i < characters.size(); ++i) out += characters[i];
    return out;
}

/// The longest middle cut of `stem` that fits with `suffix` after it, keeping at least `least` characters.
std::optional<std::string> longestCut(std::string_view stem, const std::string& suffix, std::size_t least,
                                      const Fits& fits)
{
    const auto characters = TextUnits::characters(stem);
    if (characters.size() <= least) return std::nullopt;
    const auto candidate = [&](std::size_t kept) { return cut(characters, kept) + suffix; };
    if (!fits(candidate(least))) return std::nullopt;
    // The most characters that fit, fewer than the whole stem; more characters never fit where fewer do not.
    std::size_t low = least, high = characters.size() - 1;
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (fits(candidate(middle))) low = middle;
        else high = middle - 1;
    }
    return candidate(low);
}

}  // namespace

std::string elided(std::string_view name, const Fits& fits)
{
    if (fits(name)) return std::string(name);
    const std::string extension = FileNaming::extension(name);
    if (!extension.empty()) {
        const std::string suffix = "." + extension;
        const std::string_view stem = name.substr(0, name.size() - suffix.size());
        if (auto kept = longestCut(stem, suffix, 1, fits)) return *kept;
    }
    return longestCut(name, "", 0, fits).value_or("…");
}

}  // namespace skerrow::DisplayFileName
