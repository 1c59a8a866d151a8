/*
 * Derives the application's folders from a snapshot of the environment. The paths are built as
 * text only: nothing is created or looked up on disk.
 */
#include "SkerrowKit/Support/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace skerrow {
namespace {

std::string environment(const char* name)
{
    // getenv gives null for an unset variable, so unset and empty are treated alike from here on.
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// The last character is never removed, so "/" stays the root, while "/a//" becomes "/a".
std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

UserFolders UserFolders::fromEnvironment()
{
    UserFolders folders;
    folders.home = environment("HOME");
    if (folders.home.empty()) {
        // Without an entry for this user, home stays empty.
        if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) folders.home = entry->pw_dir;
    }
    folders.home = withoutTrailingSlash(folders.home);
    // The XDG values are stored as found; the folder methods test whether they are absolute at
    // each call.
    folders.xdgDataHome = environment("XDG_DATA_HOME");
    folders.xdgConfigHome = environment("XDG_CONFIG_HOME");
    folders.xdgCacheHome = environment("XDG_CACHE_HOME");
    return folders;
}

std::string UserFolders::dataFolder() const
{
    const std::string base = isAbsolute(xdgDataHome) ? withoutTrailingSlash(xdgDataHome) : home + "/.local/share";
    return base + "/Brimlet";
}

std::string UserFolders::configHome() const
{
    return isAbsolute(xdgConfigHome) ? withoutTrailingSlash(xdgConfigHome) : home + "/.config";
}

std::string UserFolders::configFolder() const { return configHome() + "/Brimlet"; }

std::string UserFolders::cacheFolder() const
{
    return (isAbsolute(xdgCacheHome) ? withoutTrailingSlash(xdgCacheHome) : home + "/.cache") + "/Brimlet";
}

}  // namespace skerrow
