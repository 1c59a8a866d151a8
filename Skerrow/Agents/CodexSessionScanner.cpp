/*
 * Finds the recent session logs in two passes, a cheap listing and then the reading. `scan()`
 * opens the root, `recentLogs()` lists the day folders with each log's time, and after sorting
 * `read()` loads the head and tail of one log after another until enough different sessions are
 * found. Everything below the root is opened relative to a descriptor that is already held, so a
 * log is read from the very folder that was listed, even if its path is renamed meanwhile.
 */
#include "Skerrow/Agents/CodexSessionScanner.h"

#include "Skerrow/Platform/Descriptor.h"
#include "SkerrowKit/Support/FolderEntries.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow::CodexSessionScanner {
namespace {

/// Up to `count` bytes from `offset`; nothing when reading fails.
std::optional<std::string> readRange(int fd, off_t offset, std::size_t count)
{
    // One `pread` may return less than asked, hence the loop. Asking for 65536 bytes of a
    // 10000-byte file gets 10000, then 0 for the end, and the string shrinks to 10000. An error
    // after some bytes discards those too.
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, bytes.data() + got, count - got, offset + static_cast<off_t>(got));
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the call before it read anything; the same range is asked for
            // again.
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

/// A folder below `parent` that is a real folder, each of the relative path's parts checked.
int openFolder(int parent, const std::string& relative)
{
    // Works on a duplicate, so that the loop can close every descriptor it steps away from while
    // the caller's `parent` stays open. The caller owns the result, which is -1 when a part could
    // not be opened.
    int current = ::dup(parent);
    std::size_t start = 0;
    while (current >= 0 && start < relative.size()) {
        // For "a/b" the slash is found at 1, then nothing is found and the size, 3, stands in;
        // `start` becomes 4 and the loop ends.
        const std::size_t slash = std::min(relative.find('/', start), relative.size());
        const std::string part = relative.substr(start, slash - start);
        // `O_NOFOLLOW` guards only the last part of a path, so opening the whole path in one call
        // would follow a link in the middle. That is why each part has its own open.
        const int next = ::openat(current, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        ::close(current);
        current = next;
        start = slash + 1;
    }
    return current;
}

/// A recent log, listed but not read yet.
struct Candidate {
    // Shared by all logs of one day, and closed when the last candidate from that folder goes.
    std::shared_ptr<const Descriptor> folder;
    std::string name;
    Date modified;
};

std::optional<Date> modified(int folder, const char* name)
{
    // Looks at a link itself and not its target, so a link fails the regular-file test.
    struct stat info {};
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FolderEntries::modified(info);
}

std::optional<CodexSessionLog::File> read(const Candidate& candidate)
{
    // Without `O_NONBLOCK`, opening a pipe would wait for a writer. The type is checked again on
    // the open descriptor, since the name may stand for something else than when it was listed.
    const Descriptor fd(::openat(candidate.folder->get(), candidate.name.c_str(),
                                 O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!fd) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    auto head = readRange(fd.get(), 0, CodexSessionLog::headBytes);
    if (!head || head->empty()) return std::nullopt;
    std::string tail;
    const off_t size = ::lseek(fd.get(), 0, SEEK_END);
    if (size >= 0) {
        // With a tail of 64 KiB, a log of 100 KiB is read from 36 KiB on, so head and tail overlap
        // by 28 KiB; a log shorter than the tail is read whole twice. A tail that cannot be read
        // is left empty and the head is still used.
        const off_t from = size > static_cast<off_t>(CodexSessionLog::tailBytes)
                               ? size - static_cast<off_t>(CodexSessionLog::tailBytes)
                               : 0;
        tail = readRange(fd.get(), from, CodexSessionLog::tailBytes).value_or("");
    }
    return CodexSessionLog::File{candidate.modified, std::move(*head), std::move(tail)};
}

/// The recent logs of every day folder, today's first and each folder in listing order.
std::vector<Candidate> recentLogs(int root, Date now, const Calendar& calendar)
{
    std::vector<Candidate> logs;
    const std::string extension = "." + std::string(CodexSessionLog::extension);
    for (const auto& day : CodexSessionLog::dayFolders(now, calendar)) {
        auto folder = std::make_shared<const Descriptor>(openFolder(root, day));
        if (!*folder) continue;
        for (std::string& name : FolderEntries::names(folder->get())) {
            if (name.size() <= extension.size() || !name.ends_with(extension)) continue;
            const auto time = modified(folder->get(), name.c_str());
            // An age equal to the window is already too old, while a time slightly in the future
            // gives a negative age and passes.
            if (!time || !(now - *time < CodexSessionLog::recentWindow)) continue;
            logs.push_back({folder, std::move(name), *time});
        }
    }
    return logs;
}

}  // namespace

std::vector<CodexSessionLog::File> scan(const std::string& home, Date now, const Calendar& calendar)
{
    std::vector<CodexSessionLog::File> files;
    const std::string rootPath = home + "/" + std::string(CodexSessionLog::rootFolder);
    const Descriptor root(::open(rootPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root) return files;
    std::vector<Candidate> logs = recentLogs(root.get(), now, calendar);
    // The order in which the sessions are built; the logs past the fifth session are never needed.
    std::stable_sort(logs.begin(), logs.end(), [](const auto& a, const auto& b) { return a.modified > b.modified; });
    std::set<std::string> sessions;
    for (const auto& log : logs) {
        auto file = read(log);
        if (!file) continue;
        const auto session = CodexSessionLog::session(*file, now);
        // Logs come newest first, so of several with the same session id the newest is kept. Those
        // that give no session or repeat one do not count towards the limit.
        if (!session || !sessions.insert(session->id).second) continue;
        files.push_back(std::move(*file));
        if (sessions.size() == CodexSessionLog::limit) break;
    }
    return files;
}

}  // namespace skerrow::CodexSessionScanner
