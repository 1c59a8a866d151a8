#include "SkerrowKit/Support/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow::FolderEntries {

std::vector<std::string> names(int folder)
{
    std::vector<std::string> found;
    // The stream takes the descriptor it is given and closes it; the caller keeps its own.
    const int listed = ::dup(folder);
    if (listed < 0) return found;
    DIR* entries = ::fdopendir(listed);
    if (!entries) {
        ::close(listed);
        return found;
    }
    // A duplicate shares the position of the caller's descriptor, which an earlier listing may have moved.
    ::rewinddir(entries);
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") found.emplace_back(name);
    }
    ::closedir(entries);
    return found;
}

std::vector<std::string> namesStartingWith(const std::string& path, std::string_view prefix)
{
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return {};
    std::vector<std::string> found = names(folder);
    ::close(folder);
    std::erase_if(found, [prefix](const std::string& name) { return !name.starts_with(prefix); });
    return found;
}

Date modified(const struct stat& status)
{
    return Date{static_cast<double>(status.st_mtim.tv_sec) + static_cast<double>(status.st_mtim.tv_nsec) / 1e9};
}

}  // namespace skerrow::FolderEntries
