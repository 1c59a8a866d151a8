/*
 * Looks up installed applications by reading .desktop files straight from the XDG application
 * folders. The folder list is fixed at construction and its order is the precedence of the
 * lookups. Each question reads the files anew, with nothing cached: a small parser turns the
 * [Desktop Entry] group into key and value pairs, and the lookups pick from those.
 */
#include "Skerrow/Platform/DesktopEntries.h"

#include "SkerrowKit/Support/Localization.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace skerrow {
namespace {

namespace fs = std::filesystem;

std::string environment(const char* name, const std::string& fallback)
{
    // A variable that is set but empty counts as unset.
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

/// The keys of the [Desktop Entry] group.
std::vector<std::pair<std::string, std::string>> entryKeys(const std::string& path)
{
    // A file that cannot be opened gives no lines, and so an empty list rather than an error.
    std::ifstream file(path);
    std::vector<std::pair<std::string, std::string>> keys;
    std::string line;
    bool inEntry = false;
    while (std::getline(file, line)) {
        if (line.starts_with('[')) {
            // Any other group header turns reading off again, so the Name or Icon of a [Desktop
            // Action ...] group is not taken for the application's.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inEntry || line.starts_with('#') || equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        std::string value = line.substr(equals + 1);
        while (!value.empty() && value.front() == ' ') value.erase(value.begin());
        keys.emplace_back(std::move(key), std::move(value));
    }
    return keys;
}

std::optional<std::string> value(const std::vector<std::pair<std::string, std::string>>& keys, std::string_view key)
{
    // The first of duplicate keys wins.
    for (const auto& [each, text] : keys) {
        if (each == key) return text;
    }
    return std::nullopt;
}

}  // namespace

DesktopEntries::DesktopEntries()
{
    const std::string home = environment("HOME", "/");
    // The user's own folder comes first, so its entries are found before the system's.
    m_folders.push_back(environment("XDG_DATA_HOME", home + "/.local/share") + "/applications");
    std::stringstream dirs(environment("XDG_DATA_DIRS", "/usr/local/share:/usr/share"));
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // Empty and relative pieces are dropped. The default value gives
        // /usr/local/share/applications and then /usr/share/applications.
        if (!dir.empty() && dir.front() == '/') m_folders.push_back(dir + "/applications");
    }
}

bool DesktopEntries::isInstalledApp(const std::string& path) const
{
    if (!path.ends_with(".desktop")) return false;
    std::error_code error;
    // Links and ".." are resolved first, so a link inside a folder to a file elsewhere does not
    // count as installed. A missing file fails here.
    const fs::path real = fs::canonical(path, error);
    if (error || !fs::is_regular_file(real, error)) return false;
    for (const auto& folder : m_folders) {
        const fs::path base = fs::canonical(folder, error);
        // A folder that does not exist is passed over, not taken as a refusal.
        if (error) continue;
        // Against /usr/share/applications, /usr/share/applications/a.desktop gives "a.desktop",
        // which is inside, and /tmp/a.desktop gives "../../../tmp/a.desktop", whose first part
        // shows it is outside.
        const auto relative = real.lexically_relative(base);
        if (!relative.empty() && *relative.begin() != "..") return true;
    }
    return false;
}

std::optional<std::string> DesktopEntries::name(const std::string& path) const
{
    const auto keys = entryKeys(path);
    const std::string locale = AppLocale::userLocale();
    const std::string language = locale.substr(0, locale.find('_'));
    // For "pt_BR.UTF-8" the keys tried are Name[pt_BR], Name[pt] and Name; an empty value falls
    // through to the next.
    for (const auto& key :
         {"Name[" + locale.substr(0, locale.find('.')) + "]", "Name[" + language + "]", std::string("Name")}) {
        if (auto found = value(keys, key); found && !found->empty()) return found;
    }
    return std::nullopt;
}

std::optional<std::string> DesktopEntries::icon(const std::string& path) const
{
    auto found = value(entryKeys(path), "Icon");
    if (found && found->empty()) return std::nullopt;
    return found;
}

std::optional<std::string> DesktopEntries::schemeHandler(const std::string& scheme) const
{
    const std::string wanted = "x-scheme-handler/" + scheme;
    std::error_code error;
    for (const auto& folder : m_folders) {
        // With the error code given, a folder that cannot be opened yields no entries instead of
        // throwing.
        for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
            if (entry.path().extension() != ".desktop") continue;
            const auto keys = entryKeys(entry.path().string());
            // Hidden=true marks an entry as deleted in the desktop entry format.
            if (value(keys, "Hidden") == "true") continue;
            std::stringstream types(value(keys, "MimeType").value_or(""));
            for (std::string type; std::getline(types, type, ';');) {
                // Whole list items are compared, so a search for http does not match
                // x-scheme-handler/https.
                if (type == wanted) return entry.path().string();
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> DesktopEntries::windowClass(const std::string& path) const
{
    auto found = value(entryKeys(path), "StartupWMClass");
    if (found && found->empty()) return std::nullopt;
    return found;
}

std::optional<std::string> DesktopEntries::find(const std::string& identifier) const
{
    if (identifier.empty()) return std::nullopt;
    std::error_code error;
    // The file name is tried in all the folders before any entry is read, so a desktop id in a
    // later folder wins over a window class in an earlier one.
    for (const auto& folder : m_folders) {
        const fs::path direct = fs::path(folder) / (identifier + ".desktop");
        if (fs::is_regular_file(direct, error)) return direct.string();
    }
    // This slower pass parses the entries one by one, including those in subfolders.
    for (const auto& folder : m_folders) {
        for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
            if (entry.path().extension() != ".desktop") continue;
            if (windowClass(entry.path().string()) == identifier) return entry.path().string();
        }
    }
    return std::nullopt;
}

std::optional<std::string> DesktopEntries::appName(const std::string& identifier) const
{
    const auto entry = find(identifier);
    return entry ? name(*entry) : std::nullopt;
}

}  // namespace skerrow
