/*
 * Finds agent processes and lists a project's transcripts. A scan reads the boot time once, then
 * passes each of the user's processes through a filter that reads the executable link first and
 * goes on to arguments, status and working folder only while the process still qualifies.
 * Transcripts are listed through descriptors, from the projects folder down to the single named
 * folder, so the checks apply to what was really opened.
 */
#include "Skerrow/Platform/ProcessScanner.h"

#include "Skerrow/Platform/Descriptor.h"
#include "Skerrow/Platform/ProcessFolder.h"
#include "SkerrowKit/Agents/ProcFiles.h"
#include "SkerrowKit/Agents/TerminalJump.h"
#include "SkerrowKit/Support/FolderEntries.h"
#include "SkerrowKit/Support/PathComponents.h"

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow::ProcessScanner {
namespace {

/// A command line longer than this is cut: the rules look at its first elements only.
constexpr std::size_t maxCommandLine = 256 * 1024;

// Builds the record step by step and gives up at the first missing essential: executable, status
// or working folder. Terminal and start time are optional and stay unset when they cannot be
// worked out.
std::optional<SessionDiscovery::Process> agent(const ProcessFolder::Process& process,
                                               std::optional<std::int64_t> bootTime)
{
    const auto exe = process.link("exe");
    if (!exe) return std::nullopt;
    SessionDiscovery::Process found;
    found.pid = static_cast<std::int32_t>(process.pid());
    found.executablePath = ProcFiles::executablePath(*exe);
    // Only the script runtime needs its arguments to tell: any other program is decided by its path alone.
    const bool runtime = lastPathComponent(found.executablePath) == "node";
    if (!runtime && !SessionDiscovery::isClaudeBinary(found.executablePath, {})) return std::nullopt;
    // An unreadable command line leaves the arguments empty, and the final check then decides on
    // the path alone.
    if (const auto line = process.read("cmdline", maxCommandLine)) found.args = ProcFiles::commandLine(*line);
    if (!SessionDiscovery::isClaudeCode(found)) return std::nullopt;
    // Only the agents' status is read: most processes are something else.
    const auto stat = process.stat();
    if (!stat) return std::nullopt;

    const auto cwd = process.link("cwd");
    if (!cwd || cwd->empty()) return std::nullopt;
    found.cwd = *cwd;
    if (const auto tty = ProcFiles::ttyPath(stat->ttyNumber)) found.tty = TerminalJump::validTTY(*tty);
    // The clock rate is fixed while the system runs, so it is asked for once.
    static const long ticks = ::sysconf(_SC_CLK_TCK);
    if (bootTime && ticks > 0) {
        // Start ticks count from boot: with a boot time of 1000, 250 ticks at 100 per second give
        // 1002, the fraction being dropped.
        found.started = Date{static_cast<double>(*bootTime + static_cast<std::int64_t>(stat->startTicks / ticks))};
    }
    return found;
}

}  // namespace

std::vector<SessionDiscovery::Process> scan(const std::string& procRoot, uid_t uid)
{
    std::vector<SessionDiscovery::Process> found;
    const ProcessFolder folder(procRoot);
    const std::optional<std::int64_t> bootTime = folder.bootTime();
    folder.forEachOf(uid, [&](const ProcessFolder::Process& process) {
        if (auto p = agent(process, bootTime)) found.push_back(std::move(*p));
    });
    return found;
}

std::vector<SessionDiscovery::Process> scan() { return scan("/proc", ::getuid()); }

std::vector<SessionDiscovery::Transcript> transcripts(const std::string& home, const std::string& folder)
{
    std::vector<SessionDiscovery::Transcript> found;
    // The folder must be a single path component, so that it cannot lead out of the projects
    // folder.
    if (home.empty() || folder.empty() || folder.find('/') != std::string::npos || folder == "." || folder == "..") {
        return found;
    }
    const std::string projects = home + "/" + std::string(SessionDiscovery::projectsFolder);
    const Descriptor parent(::open(projects.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent) return found;
    // O_NOFOLLOW guards the last component only, which is why the parent is opened separately; a
    // link at the parent is still followed.
    const Descriptor listed(::openat(parent.get(), folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (!listed) return found;
    const std::string extension = "." + std::string(SessionDiscovery::transcriptExtension);
    for (const std::string& name : FolderEntries::names(listed.get())) {
        // A name that is nothing but the extension would give an empty id.
        if (name.size() <= extension.size() || !name.ends_with(extension)) continue;
        struct stat info {};
        if (::fstatat(listed.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        found.push_back({name.substr(0, name.size() - extension.size()), FolderEntries::modified(info)});
    }
    return found;
}

}  // namespace skerrow::ProcessScanner
