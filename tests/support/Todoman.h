#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace skerrow::test {

/// Debian's todoman reading a vdir, to check that the to-dos we write and complete are what another to-do
/// program sees.
namespace Todoman {

struct Todo {
    std::string summary;
    std::string list;
    /// Seconds since 1970; none for a to-do without a due date.
    std::optional<long long> due;
    bool completed = false;
};

/// Every to-do of the collections under `root`, done or not, as todoman lists them in the zone `zone`. Its
/// configuration and cache go in `home`.
std::vector<Todo> list(const std::filesystem::path& home, const std::filesystem::path& root, const std::string& zone);

}  // namespace Todoman
}  // namespace skerrow::test
