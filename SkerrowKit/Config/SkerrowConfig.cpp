#include "SkerrowKit/Config/SkerrowConfig.h"

#include "SkerrowKit/Support/UserFolders.h"

namespace skerrow {

SkerrowConfig::SkerrowConfig(const Preferences&) {}

std::string SkerrowConfig::defaultURL(const UserFolders& home) { return home.dataFolder() + "/config.json"; }

ConfigSyncPlan::Action ConfigSyncPlan::afterPreferences(const std::optional<SkerrowConfig>& snapshot,
                                                        const SkerrowConfig& defaults, bool filePending,
                                                        bool fileInvalid)
{
    if (filePending || fileInvalid || snapshot == defaults) return Action::none;
    return Action::writeFile;
}

}  // namespace skerrow
