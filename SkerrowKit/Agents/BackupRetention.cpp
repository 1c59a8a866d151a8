#include "SkerrowKit/Agents/BackupRetention.h"

#include <algorithm>

namespace skerrow::BackupRetention {

std::vector<std::string> stale(std::vector<std::string> names, int keep)
{
    // Byte order of UTF-8 is the order of its scalars.
    std::sort(names.begin(), names.end());
    const auto kept = static_cast<std::size_t>(std::max(keep, 0));
    if (names.size() <= kept) return {};
    names.resize(names.size() - kept);
    return names;
}

}  // namespace skerrow::BackupRetention
