/*
 * Filters a folder's names down to those that are not the configuration file, its lock or a
 * backup, which is recognised by its prefix alone.
 */
#include "tests/support/ConfigFolder.h"

#include "tests/support/TestSupport.h"

namespace skerrow::test {

std::vector<std::string> strayConfigFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> stray;
    for (const auto& name : namesIn(folder)) {
        if (name != "config.json" && name != "config.json.lock" && !name.starts_with("config.json.skerrow-backup-")) {
            stray.push_back(name);
        }
    }
    return stray;
}

}  // namespace skerrow::test
