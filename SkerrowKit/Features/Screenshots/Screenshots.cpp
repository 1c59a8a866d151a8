/*
 * Decides which files are screenshots and picks among them by date. The name tests work on a bare
 * file name, while the list functions rely on the isCapture flag already set on each File and do
 * not look at names again. All comparisons of names are made on lowercased text, so the prefixes
 * and extensions here must be written in lower case.
 */
#include "SkerrowKit/Features/Screenshots/Screenshots.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <array>

namespace skerrow::Screenshots {
namespace {

// Changes the ASCII letters alone and leaves the bytes of multi-byte UTF-8 characters intact, so
// "ã" survives but a capital "Ã" would not match it.
std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

std::string extensionOf(std::string_view name)
{
    const auto dot = name.rfind('.');
    // A leading dot marks a hidden file, not an extension: ".png" has none, and stemOf keeps such
    // a name whole.
    if (dot == std::string_view::npos || dot == 0) return {};
    return lowered(name.substr(dot + 1));
}

std::string stemOf(std::string_view name)
{
    const auto dot = name.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

}  // namespace

std::string folder(const std::optional<std::string>& storedLocation, const std::string& home)
{
    const std::string location = storedLocation ? TextUnits::trimmed(*storedLocation) : std::string();
    if (location.empty()) return home + "/Desktop";
    // Only the first character is replaced, so "~/Pictures" becomes the home folder followed by
    // "/Pictures".
    if (location.starts_with('~')) return home + location.substr(1);
    return location;
}

std::vector<std::string> dedicatedFolderNames() { return {"Screenshots", "Capturas de tela", "Capturas de ecrã"}; }

bool isImage(std::string_view name)
{
    static constexpr std::array<std::string_view, 7> kinds = {"png", "jpg", "jpeg", "heic", "tiff", "tif", "pdf"};
    const std::string extension = extensionOf(name);
    return std::find(kinds.begin(), kinds.end(), extension) != kinds.end();
}

bool isCapture(std::string_view name, bool dedicatedFolder)
{
    // Hidden files and other kinds are turned away before the folder counts, so a dedicated folder
    // does not make them captures.
    if (name.starts_with('.') || !isImage(name)) return false;
    if (dedicatedFolder) return true;
    // GNOME (in the languages of its users here), KDE's Spectacle, scrot and Flameshot.
    static constexpr std::array<std::string_view, 7> prefixes = {
        "screenshot",      "captura de tela",  "captura de ecrã",    "bildschirmfoto",
        "capture d’écran", "schermafbeelding", "captura de pantalla"};
    const std::string stem = lowered(stemOf(name));
    // This marker sits at the end of the stem, where the prefix test below would miss it.
    if (stem.ends_with("_scrot")) return true;
    return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view prefix) {
        if (!stem.starts_with(prefix)) return false;
        // The prefix must end at a word boundary: "Screenshot_1.png" and "screenshot.png" pass,
        // while "screenshots.png" fails on the "s". The null character stands for a stem that ends
        // with the prefix.
        const char after = stem.size() > prefix.size() ? stem[prefix.size()] : '\0';
        return after == '\0' || after == ' ' || after == '_' || after == '-';
    });
}

std::vector<std::string> recent(const std::vector<File>& files)
{
    std::vector<File> captures;
    std::copy_if(files.begin(), files.end(), std::back_inserter(captures),
                 [](const File& file) { return file.isCapture; });
    // A stable sort keeps the listing order among equal dates, which also settles which of them
    // survive the cut to recentLimit.
    std::stable_sort(captures.begin(), captures.end(),
                     [](const File& a, const File& b) { return a.created > b.created; });
    if (captures.size() > recentLimit) captures.resize(recentLimit);
    std::vector<std::string> paths;
    // The paths are moved out of the local copies; the caller's list is untouched.
    for (File& file : captures) paths.push_back(std::move(file.path));
    return paths;
}

std::optional<File> arrived(const std::vector<File>& files, Date since)
{
    std::optional<File> newest;
    for (const File& file : files) {
        if (!file.isCapture || !(file.created > since)) continue;
        // The strict comparison lets the first listed of equal dates stand.
        if (!newest || file.created > newest->created) newest = file;
    }
    return newest;
}

// Passing this date to arrived as since leaves out all the captures in the same list, so a later
// listing reports only newer ones. An empty result means there are no captures.
std::optional<Date> newestDate(const std::vector<File>& files)
{
    std::optional<Date> newest;
    for (const File& file : files) {
        if (file.isCapture && (!newest || file.created > *newest)) newest = file.created;
    }
    return newest;
}

ActivityItem activity(const std::string& path, Date now)
{
    return ActivityItem(std::string(activityID), ActivityKind::screenshot, L("Print salvo"), path, "camera.viewfinder",
                        ActivityTone::accent, now + thumbnailDuration);
}

}  // namespace skerrow::Screenshots
