/*
 * Finds out whether the machine has its own battery by reading one-line files in each supply's
 * folder.
 */
#include "Skerrow/Platform/PowerSupplies.h"

#include <filesystem>
#include <fstream>

namespace skerrow::PowerSupplies {
namespace {

std::string firstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

bool hasInternalBattery(const std::string& folder)
{
    std::error_code error;
    // A folder that cannot be opened gives no entries, hence false.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (firstLine(entry.path() / "type") != "Battery") continue;
        // A missing scope file reads as empty and counts as internal.
        if (firstLine(entry.path() / "scope") != "Device") return true;
    }
    return false;
}

}  // namespace skerrow::PowerSupplies
