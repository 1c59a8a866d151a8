#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace skerrow::test {

/// The entries of a configuration file's folder that are neither "config.json", its lock nor one of its backups:
/// what a failed or killed write must not leave behind.
std::vector<std::string> strayConfigFiles(const std::filesystem::path& folder);

}  // namespace skerrow::test
