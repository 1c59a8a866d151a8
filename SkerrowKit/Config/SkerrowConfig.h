#pragma once

#include <optional>
#include <string>

namespace skerrow {

class Preferences;
struct UserFolders;

/// The configuration file's content as built from the preferences. Carries no fields yet: the file and its
/// table of fields arrive with the configuration sync.
struct SkerrowConfig {
    explicit SkerrowConfig(const Preferences& defaults);

    /// "config.json" in the data folder.
    static std::string defaultURL(const UserFolders& home);

    bool operator==(const SkerrowConfig&) const = default;
};

/// What a preference change asks of the configuration file.
namespace ConfigSyncPlan {

enum class Action { none, writeFile };

/// Nothing while a file event is pending or the file is invalid, or when the file already says what the
/// preferences say; otherwise the file is written.
Action afterPreferences(const std::optional<SkerrowConfig>& snapshot, const SkerrowConfig& defaults, bool filePending,
                        bool fileInvalid);

}  // namespace ConfigSyncPlan
}  // namespace skerrow
