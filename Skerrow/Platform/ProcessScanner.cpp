#include "Skerrow/Platform/ProcessScanner.h"

#include "Skerrow/Platform/Descriptor.h"
#include "SkerrowKit/Agents/ProcFiles.h"
#include "SkerrowKit/Agents/TerminalJump.h"
#include "SkerrowKit/Support/FolderEntries.h"
#include "SkerrowKit/Support/PathComponents.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow::ProcessScanner {
namespace {

/// A command line longer than this is cut: the rules look at its first elements only.
constexpr std::size_t maxCommandLine = 256 * 1024;
constexpr std::size_t maxStat = 4096;

/// Up to `limit` bytes of a file under `dir`; a pipe or device there reads as nothing rather than blocking.
std::optional<std::string> readAt(int dir, const std::string& path, std::size_t limit)
{
    const Descriptor fd(::openat(dir, path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::string bytes;
    char buffer[4096];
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

std::optional<std::string> linkAt(int dir, const std::string& path)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlinkat(dir, path.c_str(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(length));
}

bool isProcessID(const char* name)
{
    if (*name == '\0') return false;
    for (const char* c = name; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
    }
    return true;
}

std::optional<SessionDiscovery::Process> process(int root, const char* name, uid_t uid,
                                                 std::optional<std::int64_t> bootTime)
{
    const std::string folder = name;
    // The owner first: nothing else of another user's process is read.
    struct stat owner {};
    if (::fstatat(root, name, &owner, 0) != 0 || owner.st_uid != uid) return std::nullopt;
    const auto pid = std::strtol(name, nullptr, 10);
    if (pid <= 0 || pid > INT32_MAX) return std::nullopt;

    const auto exe = linkAt(root, folder + "/exe");
    if (!exe) return std::nullopt;
    SessionDiscovery::Process found;
    found.pid = static_cast<std::int32_t>(pid);
    found.executablePath = ProcFiles::executablePath(*exe);
    // Only the script runtime needs its arguments to tell: any other program is decided by its path alone.
    const bool runtime = lastPathComponent(found.executablePath) == "node";
    if (!runtime && !SessionDiscovery::isClaudeBinary(found.executablePath, {})) return std::nullopt;
    if (const auto line = readAt(root, folder + "/cmdline", maxCommandLine)) found.args = ProcFiles::commandLine(*line);
    if (!SessionDiscovery::isClaudeCode(found)) return std::nullopt;
    // Only the agents' status is read: most processes are something else.
    const auto statBytes = readAt(root, folder + "/stat", maxStat);
    const auto stat = statBytes ? ProcFiles::stat(*statBytes) : std::nullopt;
    if (!stat) return std::nullopt;

    const auto cwd = linkAt(root, folder + "/cwd");
    if (!cwd || cwd->empty()) return std::nullopt;
    found.cwd = *cwd;
    if (const auto tty = ProcFiles::ttyPath(stat->ttyNumber)) found.tty = TerminalJump::validTTY(*tty);
    static const long ticks = ::sysconf(_SC_CLK_TCK);
    if (bootTime && ticks > 0) {
        found.started = Date{static_cast<double>(*bootTime + static_cast<std::int64_t>(stat->startTicks / ticks))};
    }
    return found;
}

}  // namespace

std::vector<SessionDiscovery::Process> scan(const std::string& procRoot, uid_t uid)
{
    std::vector<SessionDiscovery::Process> found;
    Descriptor root(::open(procRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root) return found;
    const auto statBytes = readAt(root.get(), "stat", 64 * 1024);
    const std::optional<std::int64_t> bootTime = statBytes ? ProcFiles::bootTime(*statBytes) : std::nullopt;
    for (const std::string& name : FolderEntries::names(root.get())) {
        if (!isProcessID(name.c_str())) continue;
        if (auto p = process(root.get(), name.c_str(), uid, bootTime)) found.push_back(std::move(*p));
    }
    return found;
}

std::vector<SessionDiscovery::Process> scan() { return scan("/proc", ::getuid()); }

std::vector<SessionDiscovery::Transcript> transcripts(const std::string& home, const std::string& folder)
{
    std::vector<SessionDiscovery::Transcript> found;
    if (home.empty() || folder.empty() || folder.find('/') != std::string::npos || folder == "." || folder == "..") {
        return found;
    }
    const std::string projects = home + "/" + std::string(SessionDiscovery::projectsFolder);
    const Descriptor parent(::open(projects.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent) return found;
    const Descriptor listed(::openat(parent.get(), folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (!listed) return found;
    const std::string extension = "." + std::string(SessionDiscovery::transcriptExtension);
    for (const std::string& name : FolderEntries::names(listed.get())) {
        if (name.size() <= extension.size() || !name.ends_with(extension)) continue;
        struct stat info {};
        if (::fstatat(listed.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        found.push_back({name.substr(0, name.size() - extension.size()), FolderEntries::modified(info)});
    }
    return found;
}

}  // namespace skerrow::ProcessScanner
