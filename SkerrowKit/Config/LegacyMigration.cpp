/*
 * Copies what the former identity left behind, in two independent steps. The preferences step is
 * guarded by a stored marker and runs once. The folder step has no marker: it compares names each
 * time, so entries that failed before are tried again on a later call.
 */
#include "SkerrowKit/Config/LegacyMigration.h"

#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/UUID.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>

namespace fs = std::filesystem;

namespace skerrow::LegacyMigration {
namespace {

// A folder that is missing or fails midway gives an empty list, never a partial one. A `newDir`
// not created yet therefore counts as holding nothing.
std::vector<std::string> names(const std::string& folder)
{
    std::vector<std::string> out;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        out.push_back(it->path().filename().string());
    }
    if (error) return {};
    return out;
}

}  // namespace

nlohmann::json preferencesToCopy(const std::optional<nlohmann::json>& old, const nlohmann::json& current)
{
    nlohmann::json out = nlohmann::json::object();
    if (current.contains(doneKey) || !old || !old->is_object()) return out;
    for (const auto& [key, value] : old->items()) {
        // Old {a:1, b:2} with current {b:3} gives {a:1}.
        if (!current.contains(key)) out[key] = value;
    }
    return out;
}

int migratePreferences(const std::optional<nlohmann::json>& old, Preferences& current)
{
    if (current.object(doneKey)) return 0;
    nlohmann::json contents = nlohmann::json::object();
    for (const auto& key : current.keys()) contents[key] = *current.object(key);
    const nlohmann::json chosen = preferencesToCopy(old, contents);
    PreferenceBatch batch;
    for (const auto& [key, value] : chosen.items()) batch[key] = value;
    // Set after the loop, so true wins even if the old preferences held this key. It is written
    // when nothing was chosen too, which ends the step for good.
    batch[std::string(doneKey)] = true;
    current.apply(batch);
    return static_cast<int>(chosen.size());
}

std::vector<std::string> itemsToCopy(const std::vector<std::string>& old, const std::vector<std::string>& current)
{
    std::vector<std::string> out;
    for (const auto& name : old) {
        if (std::find(current.begin(), current.end(), name) != current.end()) continue;
        if (std::find(skipped.begin(), skipped.end(), name) != skipped.end()) continue;
        if (name.starts_with('.')) continue;
        out.push_back(name);
    }
    // Directory order is unspecified; sorting makes the copy order repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> migrateFolder(const std::string& oldDir, const std::string& newDir)
{
    std::error_code error;
    if (!fs::is_directory(oldDir, error)) return {};
    const std::vector<std::string> chosen = itemsToCopy(names(oldDir), names(newDir));
    if (chosen.empty()) return {};
    // A true result means failure here, and nothing has been copied yet.
    if (createFolder(newDir, 0700)) return {};

    std::vector<std::string> arrived;
    for (const auto& name : chosen) {
        // The temporary entry lies inside `newDir` so that the rename stays within one folder and
        // shows the entry whole or not at all.
        const fs::path temporary = fs::path(newDir) / (".migrando-" + newUUID());
        fs::copy(fs::path(oldDir) / name, temporary, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
                 error);
        // Never over an entry that appeared meanwhile: the current identity's files always win.
        if (!error && ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, (fs::path(newDir) / name).c_str(),
                                  RENAME_NOREPLACE) != 0) {
            error = std::error_code(errno, std::generic_category());
        }
        // Reached by a failed copy and by a name taken meanwhile; both drop the temporary copy.
        // The cleanup uses its own error code, so its failure does not stop the loop.
        if (error) {
            std::error_code ignored;
            fs::remove_all(temporary, ignored);
            continue;
        }
        arrived.push_back(name);
    }
    return arrived;
}

}  // namespace skerrow::LegacyMigration
