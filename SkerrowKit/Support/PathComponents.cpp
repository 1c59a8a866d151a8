/*
 * Cuts, cleans and compares paths as text. The first two functions split on "/" by hand, while the
 * comparison leaves the cleaning to `std::filesystem` and does not expand "~".
 */
#include "SkerrowKit/Support/PathComponents.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace skerrow {

std::string lastPathComponent(std::string_view path)
{
    if (path.empty()) return {};
    const auto end = path.find_last_not_of('/');
    if (end == std::string_view::npos) return "/";
    const std::string_view trimmed = path.substr(0, end + 1);
    const auto slash = trimmed.rfind('/');
    return std::string(slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1));
}

std::string standardizedPath(std::string_view path, std::string_view home)
{
    std::string expanded;
    if (path == "~" || path.starts_with("~/")) expanded = std::string(home) + std::string(path.substr(1));
    else expanded = std::string(path);

    const bool absolute = expanded.starts_with('/');
    // These views point into `expanded`, so it must stay unmodified until `out` is built.
    std::vector<std::string_view> kept;
    const std::string_view all(expanded);
    // "/a//b" gives "", "a", "" and "b"; the last piece ends at the size, which puts `start` one
    // past it and ends the loop.
    for (std::size_t start = 0; start <= all.size();) {
        const std::size_t slash = std::min(all.find('/', start), all.size());
        const std::string_view piece = all.substr(start, slash - start);
        start = slash + 1;
        if (piece.empty() || piece == ".") continue;
        // A relative path keeps its "..", so "a/../b" stays as it is, while "/a/../b" becomes
        // "/b".
        if (piece == ".." && absolute) {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(piece);
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) out += '/';
        out += kept[i];
    }
    return out;
}

bool samePath(std::string_view a, std::string_view b)
{
    return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}

}  // namespace skerrow
