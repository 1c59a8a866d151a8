/*
 * Reads process data through directory descriptors instead of rebuilt paths. The root is opened
 * once, each numbered entry is opened relative to it, and a process's files and links are reached
 * from that entry's descriptor. The walk checks an entry's owner on its descriptor and then lends
 * the visitor a Process that lives for that one call. Raw bytes come from one bounded reader and
 * go to ProcFiles for parsing, and a failure becomes nullopt or a shorter list.
 */
#include "Skerrow/Platform/ProcessFolder.h"

#include "SkerrowKit/Support/FolderEntries.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow {
namespace {

/// A stat line holds a program name of at most 16 bytes and numbers: this is room to spare.
constexpr std::size_t maxStat = 4096;

std::optional<std::string> readAt(int folder, const char* name, std::size_t limit)
{
    // The type is known only after opening, so the open itself must be harmless: O_NONBLOCK keeps
    // a pipe without a writer from hanging it, and O_NOCTTY keeps a terminal from becoming the
    // controlling one.
    const Descriptor fd(::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    // One read may return less than asked, so it repeats until end of file or the limit. With a
    // limit of 5000, full reads take 4096 and then 904 bytes; a longer file is cut without a sign.
    while (bytes.size() < limit) {
        const ssize_t got = ::read(fd.get(), buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

std::optional<pid_t> processID(const std::string& name)
{
    // strtol would accept leading spaces, a sign or trailing letters, so anything but plain digits
    // is refused first.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // strtol reports overflow through errno and does not clear it on success, so an old error
    // would reject a good number.
    errno = 0;
    const long pid = std::strtol(name.c_str(), nullptr, 10);
    if (errno != 0 || pid <= 0 || pid > INT32_MAX) return std::nullopt;
    return static_cast<pid_t>(pid);
}

}  // namespace

std::optional<std::string> ProcessFolder::Process::read(const char* name, std::size_t limit) const
{
    return readAt(m_folder.get(), name, limit);
}

std::optional<std::string> ProcessFolder::Process::link(const char* name) const
{
    char buffer[PATH_MAX];
    // readlinkat adds no terminator and cuts silently, so a target that fills the buffer counts as
    // a failure.
    const ssize_t length = ::readlinkat(m_folder.get(), name, buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::vector<std::string> ProcessFolder::Process::linksIn(const char* folder) const
{
    std::vector<std::string> targets;
    const Descriptor links(::openat(m_folder.get(), folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!links) return targets;
    char buffer[PATH_MAX];
    for (const std::string& name : FolderEntries::names(links.get())) {
        const ssize_t length = ::readlinkat(links.get(), name.c_str(), buffer, sizeof buffer);
        if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer)
            targets.emplace_back(buffer, static_cast<std::size_t>(length));
    }
    return targets;
}

std::optional<ProcFiles::Stat> ProcessFolder::Process::stat() const
{
    const auto bytes = read("stat", maxStat);
    return bytes ? ProcFiles::stat(*bytes) : std::nullopt;
}

ProcessFolder::ProcessFolder(const std::string& root) : m_root(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

std::optional<std::int64_t> ProcessFolder::bootTime() const
{
    if (!m_root) return std::nullopt;
    const auto bytes = readAt(m_root.get(), "stat", 64 * 1024);
    return bytes ? ProcFiles::bootTime(*bytes) : std::nullopt;
}

void ProcessFolder::forEachOf(uid_t uid, const std::function<void(const Process&)>& visit) const
{
    if (!m_root) return;
    for (const std::string& name : FolderEntries::names(m_root.get())) {
        const auto pid = processID(name);
        if (!pid) continue;
        // A process may end between the listing and this open; its entry is then skipped.
        const int folder = ::openat(m_root.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) continue;
        const Process process(*pid, folder);
        // Checked on the folder held open: the number cannot pass to another user's process in between.
        struct stat owner {};
        if (::fstat(folder, &owner) != 0 || owner.st_uid != uid) continue;
        visit(process);
    }
}

}  // namespace skerrow
