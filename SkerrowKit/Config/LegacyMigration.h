#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

class Preferences;

/// Carries the preferences and data files of the program's former identity over to the current one, once,
/// without ever overwriting what the current identity already holds.
namespace LegacyMigration {

inline constexpr std::string_view oldBundleID = "dev.orlan.Skerrow";
inline constexpr std::string_view oldFolderName = "Skerrow";
inline constexpr std::string_view newFolderName = "Brimlet";
/// Bool preference marking the preferences step as done, whatever its value.
inline constexpr std::string_view doneKey = "legacyPreferencesMigrated";
/// Folder entries never copied.
inline constexpr std::array<std::string_view, 1> skipped = {"hook.sock"};

/// The entries of `old` (a JSON object, or nothing) that `current` lacks; nothing at all once `current` holds
/// `doneKey`.
nlohmann::json preferencesToCopy(const std::optional<nlohmann::json>& old, const nlohmann::json& current);
/// Writes the entries to copy and then `doneKey` = true into `current`, in one batch; returns how many were
/// copied. Writes nothing when the step is already done.
int migratePreferences(const std::optional<nlohmann::json>& old, Preferences& current);

/// The former folder's names that the current folder lacks, minus `skipped` and names beginning with ".",
/// sorted.
std::vector<std::string> itemsToCopy(const std::vector<std::string>& old, const std::vector<std::string>& current);
/// Copies each chosen entry whole into `newDir` (created 0700 when needed) under a temporary name, then renames it
/// into place; a failed entry leaves nothing behind and the next one is tried. The former folder stays as it is.
/// Returns the names that arrived, in copy order.
std::vector<std::string> migrateFolder(const std::string& oldDir, const std::string& newDir);

}  // namespace LegacyMigration
}  // namespace skerrow
