#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// What a drop on the island hands on: the dropped items that name files here.
namespace DroppedFiles {

/// The local paths of the dropped items (nothing for an item that is not a local file), kept in order when the
/// path is absolute and `exists` finds it; later copies of a path are dropped. Folders are files too.
std::vector<std::string> usable(const std::vector<std::optional<std::string>>& localPaths,
                                const std::function<bool(const std::string&)>& exists);

}  // namespace DroppedFiles
}  // namespace skerrow
