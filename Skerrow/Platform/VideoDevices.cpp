/*
 * Tells from the file system alone whether a video device opens for this user and whether another
 * process holds one open. `access` tries the device nodes, while `heldByOthers` compares the
 * targets of open descriptors with a path prefix.
 */
#include "Skerrow/Platform/VideoDevices.h"

#include "Skerrow/Platform/ProcessFolder.h"
#include "SkerrowKit/Support/FolderEntries.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace skerrow {

VideoDevices::Access VideoDevices::access(const std::string& folder)
{
    Access found = Access::none;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.path().filename().string().starts_with("video") || !entry.is_character_file(error)) continue;
        // Opening a capture device does not start it; nothing is read.
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return Access::granted;
        }
        // A refusal is only remembered, as a later device may still open; other errors leave the
        // answer as it was.
        if (errno == EACCES || errno == EPERM) found = Access::denied;
    }
    return found;
}

bool VideoDevices::heldByOthers(const std::string& procRoot, const std::string& prefix, uid_t uid, pid_t ownPID)
{
    const auto slash = prefix.rfind('/');
    if (slash == std::string::npos) return false;
    // Without a device nobody can hold one: the processes are read only when one exists.
    const std::string folder = slash == 0 ? "/" : prefix.substr(0, slash);
    // "/dev/video" splits into the folder "/dev" and the name start "video".
    if (FolderEntries::namesStartingWith(folder, prefix.substr(slash + 1)).empty()) return false;
    bool held = false;
    ProcessFolder(procRoot).forEachOf(uid, [&](const ProcessFolder::Process& process) {
        // Once a holder is found, the remaining processes are passed over without reading their
        // links.
        if (held || process.pid() == ownPID) return;
        held = std::ranges::any_of(process.linksIn("fd"),
                                   [&](const std::string& target) { return target.starts_with(prefix); });
    });
    return held;
}

}  // namespace skerrow
