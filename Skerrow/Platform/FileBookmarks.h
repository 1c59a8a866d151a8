#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// Plain bookmarks of user-chosen files and folders: the absolute path, with the device and inode it had.
/// Resolved again at every use; a file that is gone or lies in a trash resolves to nothing.
namespace FileBookmarks {

/// A bookmark found again: where the file is, and whether the bookmark no longer says so exactly.
struct Found {
    std::string path;
    bool isStale = false;
};

/// Nothing for a path that does not exist.
std::optional<std::vector<std::uint8_t>> bookmark(const std::string& path);
std::optional<std::string> resolve(const std::optional<std::vector<std::uint8_t>>& bookmark);
/// Also finds a file renamed within its folder (by its device and inode), as stale.
std::optional<Found> find(const std::vector<std::uint8_t>& bookmark);
/// Inside the user's trash ($XDG_DATA_HOME/Trash), a volume's ".Trash-<uid>" or a ".Trash" folder.
bool isInTrash(const std::string& path);

}  // namespace FileBookmarks

}  // namespace skerrow
