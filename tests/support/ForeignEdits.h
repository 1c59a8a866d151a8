#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace skerrow::test {

/// Another program editing a settings file while we do: `count` edits, each read, changed by `edit(bytes, n)`
/// and written back, in turn in place and by a rename, while `ours` runs again and again on this thread. Bytes
/// `edit` cannot change (it returns them as they are) are read again. Returns the numbers of the edits the file
/// lacks at the end, as `holds(bytes, n)` tells.
std::vector<int> foreignEditsLost(const std::filesystem::path& file, int count,
                                  const std::function<std::string(const std::string& bytes, int n)>& edit,
                                  const std::function<bool(const std::string& bytes, int n)>& holds,
                                  const std::function<void()>& ours);

}  // namespace skerrow::test
