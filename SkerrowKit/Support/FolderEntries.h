#pragma once

#include "SkerrowKit/Support/Date.h"

#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace skerrow::FolderEntries {

/// The names an open folder lists, in listing order and without "." and ".."; none when it cannot be listed. The
/// descriptor stays the caller's, and each call lists the folder from its start.
std::vector<std::string> names(int folder);
/// The names in the folder at `path` that begin with `prefix`, in listing order; none when it cannot be listed.
std::vector<std::string> namesStartingWith(const std::string& path, std::string_view prefix);

/// When the file of `status` was last modified.
Date modified(const struct stat& status);

}  // namespace skerrow::FolderEntries
