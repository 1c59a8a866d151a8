/*
 * Picks the next sync step from the values passed in; the reading and writing are left to the
 * caller.
 */
#include "SkerrowKit/Config/ConfigSyncPlan.h"

namespace skerrow {

ConfigSyncPlan::Action ConfigSyncPlan::afterPreferences(const std::optional<SkerrowConfig>& snapshot,
                                                        const SkerrowConfig& defaults, bool filePending,
                                                        bool fileInvalid)
{
    // An empty snapshot equals no configuration, so once the file is neither pending nor invalid
    // it leads to a write.
    if (filePending || fileInvalid || snapshot == defaults) return Action::none;
    return Action::writeFile;
}

ConfigSyncPlan::Action ConfigSyncPlan::afterFile(const std::optional<SkerrowConfig>& file,
                                                 const SkerrowConfig& defaults)
{
    if (!file) return Action::writeFile;
    return *file == defaults ? Action::none : Action::applyFile;
}

}  // namespace skerrow
