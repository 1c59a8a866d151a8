/*
 * Works out the branch and worktree name of a session folder by reading git's own files, without
 * running git. `GitPlace::read` standardizes the path, `repository` climbs to the nearest ".git",
 * and the branch then comes from HEAD and the worktree name from the repository's path. Disk
 * access goes through the `Files` interface, which `SystemFiles` implements for the real file
 * system. Names pass through `clean` and a length limit before `label` joins them for display.
 */
#include "SkerrowKit/Agents/GitPlace.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace skerrow {
namespace {

class SystemFiles : public GitPlace::Files {
public:
    Kind kind(const std::string& path) const override
    {
        struct stat info {};
        // `stat` follows symbolic links, so a link to a directory counts as a directory. Any error
        // counts as `none`, which lets the search go on to the parent folder.
        if (::stat(path.c_str(), &info) != 0) return Kind::none;
        return S_ISDIR(info.st_mode) ? Kind::directory : Kind::file;
    }

    std::optional<std::string> read(const std::string& path) const override
    {
        // Non-blocking, so a pipe planted as HEAD cannot hold the reader; only regular files are read.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) return std::nullopt;
        // `readRegular` leaves the descriptor open on all its returns; the one close below serves
        // them all.
        std::optional<std::string> bytes = readRegular(fd);
        ::close(fd);
        return bytes;
    }

private:
    static std::optional<std::string> readRegular(int fd)
    {
        struct stat info {};
        // The open descriptor is examined, not the path, so the file that was checked is the one
        // that is read even if the path is replaced meanwhile.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
        if (static_cast<std::size_t>(info.st_size) > GitPlace::maxFileSize) return std::nullopt;
        std::string bytes;
        char buffer[4096];
        // The size seen above can be out of date, so the limit is enforced again while reading; at
        // most one buffer beyond it is held before giving up.
        while (bytes.size() <= GitPlace::maxFileSize) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got == 0) return bytes;
            if (got < 0) {
                // A signal interrupted the read before any data came; trying again loses nothing.
                if (errno == EINTR) continue;
                return std::nullopt;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return std::nullopt;  // it grew while being read
    }
};

std::string home()
{
    const char* value = std::getenv("HOME");
    return value ? value : "";
}

std::string appending(const std::string& folder, std::string_view component)
{
    // The root already ends in a slash, so "/" gives "/.git" and not "//.git".
    return folder.ends_with('/') ? folder + std::string(component) : folder + "/" + std::string(component);
}

std::string parent(const std::string& folder)
{
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return {};
    // "/a/b" gives "/a", then "/", and "/" gives itself, which is how `repository` notices that it
    // has reached the top.
    return slash == 0 ? "/" : folder.substr(0, slash);
}

std::optional<std::string> text(const GitPlace::Files& files, const std::string& path)
{
    std::optional<std::string> bytes = files.read(path);
    // A file that is not valid UTF-8 is refused whole, so the parsers below work on well-formed
    // text.
    if (!bytes || !TextUnits::isValidUTF8(*bytes)) return std::nullopt;
    return bytes;
}

/// Cleaned and cut to the name limit; nothing when nothing is left.
std::optional<std::string> name(std::string_view raw)
{
    std::u32string scalars = TextUnits::scalars(GitPlace::clean(raw));
    // The cut is made on code points rather than bytes, so it cannot split a multi-byte character.
    if (scalars.size() > GitPlace::nameLimit) scalars.resize(GitPlace::nameLimit);
    if (scalars.empty()) return std::nullopt;
    return TextUnits::utf8(scalars);
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

/// The repository folder a session folder belongs to: the nearest ".git" directory, or where a ".git" file points.
std::optional<std::string> repository(std::string folder, const GitPlace::Files& files)
{
    // `tried` counts folders already looked at, starting with the first, so no more than
    // `searchDepth` of them are examined.
    for (int tried = 1;; ++tried) {
        const std::string candidate = appending(folder, ".git");
        switch (files.kind(candidate)) {
        case GitPlace::Files::Kind::directory: return candidate;
        case GitPlace::Files::Kind::file: {
            // A linked worktree or a submodule; an unreadable pointer ends the search here.
            const std::optional<std::string> pointer = text(files, candidate);
            if (!pointer) return std::nullopt;
            const std::optional<std::string> target = GitPlace::gitdir(*pointer);
            if (!target) return std::nullopt;
            // A relative target is taken from the folder holding the ".git" file: in "/a/sub",
            // "../.git/modules/sub" becomes "/a/sub/../.git/modules/sub".
            return target->starts_with('/') ? *target : appending(folder, *target);
        }
        case GitPlace::Files::Kind::none: break;
        }
        const std::string up = parent(folder);
        if (up == folder || up.empty() || tried == GitPlace::searchDepth) return std::nullopt;
        folder = up;
    }
}

}  // namespace

const GitPlace::Files& GitPlace::Files::system()
{
    // One instance serves all callers; it has no members to change, and C++ makes its first
    // construction safe across threads.
    static const SystemFiles files;
    return files;
}

std::optional<GitPlace> GitPlace::read(std::string_view cwd, const Files& files)
{
    if (!cwd.starts_with('/')) return std::nullopt;
    const std::optional<std::string> repo = repository(standardizedPath(cwd, home()), files);
    if (!repo) return std::nullopt;
    GitPlace place;
    // An unreadable HEAD does not end the work, as the worktree name needs only the path.
    if (const auto head = text(files, appending(*repo, "HEAD"))) place.branch = branchFromHead(*head);
    place.worktree = worktreeName(*repo);
    if (!place.branch && !place.worktree) return std::nullopt;
    return place;
}

std::optional<std::string> GitPlace::branchFromHead(std::string_view head)
{
    const std::string trimmed = TextUnits::trimmed(head);
    if (trimmed.starts_with("ref:")) {
        std::string reference = TextUnits::trimmedSpaces(std::string_view(trimmed).substr(4));
        // Eleven is the length of "refs/heads/": "ref: refs/heads/feature/x" gives "feature/x". A
        // reference outside that folder keeps its full name.
        if (reference.starts_with("refs/heads/")) reference.erase(0, 11);
        std::optional<std::string> branch = name(reference);
        // With git's reftable storage, HEAD holds the placeholder "refs/heads/.invalid", which is
        // not a real branch.
        if (branch == ".invalid") return std::nullopt;
        return branch;
    }
    // A detached HEAD holds a bare commit hash, shown by its first seven digits; any other content
    // gives no branch.
    if (trimmed.size() < 7 || !std::all_of(trimmed.begin(), trimmed.end(), isHexDigit)) return std::nullopt;
    return trimmed.substr(0, 7);
}

std::optional<std::string> GitPlace::gitdir(std::string_view file)
{
    const std::string trimmed = TextUnits::trimmed(file);
    if (!trimmed.starts_with("gitdir:")) return std::nullopt;
    // Seven is the length of "gitdir:", so "gitdir: ../x" gives "../x".
    std::string path = TextUnits::trimmedSpaces(std::string_view(trimmed).substr(7));
    if (path.empty()) return std::nullopt;
    return path;
}

// "/r/.git/worktrees/fix" gives "fix", while "/r/.git" gives nothing, since the name counts only
// directly below a "worktrees" folder.
std::optional<std::string> GitPlace::worktreeName(std::string_view gitdir)
{
    const std::string path = standardizedPath(gitdir, gitdir.starts_with('~') ? home() : std::string());
    // The pieces are views into `path`, which must stay alive and unchanged while they are used.
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0; start < path.size();) {
        // With no slash left, `min` turns "not found" into the end of the path, so the last piece
        // is taken and the loop ends. Empty pieces between slashes are skipped.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) pieces.push_back(std::string_view(path).substr(start, slash - start));
        start = slash + 1;
    }
    if (pieces.size() < 2 || pieces[pieces.size() - 2] != "worktrees") return std::nullopt;
    return name(pieces.back());
}

std::optional<std::string> GitPlace::label() const
{
    if (branch) {
        std::string text = "\u2387 " + *branch;
        // The worktree is named only when it differs from the branch, so a worktree "fix" on
        // branch "fix" is not shown twice.
        if (worktree && *worktree != *branch) text += " \u00B7 " + L("worktree") + " " + *worktree;
        return text;
    }
    if (worktree) return L("worktree") + " " + *worktree;
    return std::nullopt;
}

std::string GitPlace::clean(std::string_view text)
{
    std::u32string kept;
    for (const char32_t scalar : TextUnits::scalars(text)) {
        // Drops control and format characters, line and paragraph separators, and private,
        // surrogate or unassigned code points, which could break or reorder a one-line label.
        // Ordinary spaces are kept.
        switch (TextUnits::generalCategory(scalar)) {
        case GeneralCategory::Cc:
        case GeneralCategory::Cf:
        case GeneralCategory::Zl:
        case GeneralCategory::Zp:
        case GeneralCategory::Co:
        case GeneralCategory::Cs:
        case GeneralCategory::Cn: break;
        default: kept.push_back(scalar);
        }
    }
    return TextUnits::utf8(kept);
}

}  // namespace skerrow
