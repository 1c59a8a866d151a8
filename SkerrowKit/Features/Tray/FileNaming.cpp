/*
 * Splits names and paths as plain text and finds free names for new files. One rule for where an
 * extension begins serves both `stem` and `extension`, and `unique` relies on the two to put its
 * number before the extension. The disk is seen only through the caller's `existing`, and nothing
 * is reserved: a name is free only as of that call.
 */
#include "SkerrowKit/Features/Tray/FileNaming.h"

#include "SkerrowKit/Support/PathComponents.h"

namespace skerrow::FileNaming {
namespace {

std::size_t extensionDot(std::string_view name)
{
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view::npos : dot;
}

std::string joined(const std::string& folder, std::string_view name)
{
    return folder.ends_with('/') ? folder + std::string(name) : folder + "/" + std::string(name);
}

}  // namespace

std::string stem(std::string_view name)
{
    const auto dot = extensionDot(name);
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string extension(std::string_view name)
{
    const auto dot = extensionDot(name);
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::string folderOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string unique(std::string_view name, const std::string& folder, const Existing& existing)
{
    std::string last = lastPathComponent(name);
    if (last.empty() || last == "." || last == ".." || last == "/") last = "Arquivo";
    std::string candidate = joined(folder, last);
    if (!existing(candidate)) return candidate;
    const std::string base = stem(last);
    const std::string ext = extension(last);
    // The plain name counts as the first, so with "foto.png" and "foto 2.png" taken the result is
    // "foto 3.png".
    for (long long n = 2;; ++n) {
        candidate = joined(folder, base + " " + std::to_string(n) + (ext.empty() ? "" : "." + ext));
        if (!existing(candidate)) return candidate;
    }
}

}  // namespace skerrow::FileNaming
