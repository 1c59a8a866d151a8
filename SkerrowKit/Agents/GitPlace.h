#pragma once

#include <optional>
#include <string>

namespace skerrow {

/// Where in its repository a session's folder is: the checked-out branch and, for a linked worktree, its name.
struct GitPlace {
    std::optional<std::string> branch;
    std::optional<std::string> worktree;

    bool operator==(const GitPlace&) const = default;
};

}  // namespace skerrow
