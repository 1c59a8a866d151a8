#pragma once

#include "SkerrowKit/Config/SkerrowConfig.h"

#include <optional>

namespace skerrow {

/// What the two-way sync between the preferences and the configuration file does after one side changed. Keeps
/// the two sides from writing to each other in a loop and a broken file from being overwritten.
namespace ConfigSyncPlan {

enum class Action {
    none,
    /// Write the configuration built from the preferences to the file.
    writeFile,
    /// Store the file's `userDefaultsValues` in the preferences.
    applyFile,
};

/// After a preference change: nothing while a file change waits to be read or the file is invalid, or when the
/// file already holds what the preferences say (`snapshot`); otherwise the file is written.
Action afterPreferences(const std::optional<SkerrowConfig>& snapshot, const SkerrowConfig& defaults, bool filePending,
                        bool fileInvalid);

/// After the file was read: a missing file is written again, a differing one applied.
Action afterFile(const std::optional<SkerrowConfig>& file, const SkerrowConfig& defaults);

}  // namespace ConfigSyncPlan
}  // namespace skerrow
