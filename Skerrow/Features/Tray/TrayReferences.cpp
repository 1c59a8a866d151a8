/*
 * Answers the store's questions about bookmarks and paths from two maps, going to the disk for a
 * key they lack. lookUp touches no member, so it can run on a worker; its result is then handed to
 * take. The maps have no lock, so take, moved and the queries belong on one thread. A stored
 * nullopt is an answer too, meaning the look-up failed.
 */
#include "Skerrow/Features/Tray/TrayReferences.h"

#include "Skerrow/Platform/FileBookmarks.h"

#include <filesystem>
#include <system_error>

namespace skerrow {
namespace {

/// The file at `path` with its kind as the file system tells it, the link itself not followed.
ResolvedFile onDisk(const std::string& path, bool isStale)
{
    namespace fs = std::filesystem;
    ResolvedFile file{path, isStale};
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    // When the status cannot be read, the file keeps its default kind.
    if (error) return file;
    if (fs::is_symlink(status)) {
        file.kind = FileKind::link;
        // A link that cannot be read leaves an empty target.
        file.linkTarget = fs::read_symlink(path, error).string();
    } else if (fs::is_directory(status)) {
        file.kind = FileKind::folder;
    }
    return file;
}

std::optional<ResolvedFile> resolvedOnDisk(const Bookmark& bookmark)
{
    const auto found = FileBookmarks::find(bookmark);
    if (!found) return std::nullopt;
    return onDisk(found->path, found->isStale);
}

}  // namespace

TrayReferences::Answers TrayReferences::lookUp(const std::vector<Bookmark>& bookmarks,
                                               const std::vector<std::string>& paths)
{
    Answers answers;
    for (const auto& bookmark : bookmarks) {
        const auto resolved = resolvedOnDisk(bookmark);
        // Failures are stored as well, so resolve does not go back to the disk for a lost file.
        answers.resolved[bookmark] = resolved;
        if (resolved && resolved->isStale) answers.bookmarks[resolved->path] = FileBookmarks::bookmark(resolved->path);
    }
    for (const auto& path : paths) {
        auto made = FileBookmarks::bookmark(path);
        // Copied as a key here, before the next line moves it away.
        if (made) answers.resolved[*made] = onDisk(path, false);
        answers.bookmarks[path] = std::move(made);
    }
    return answers;
}

void TrayReferences::take(Answers answers)
{
    // merge does not replace keys already there, so the new answers win: old {A, B} with new {B}
    // gives the new B and the old A.
    answers.resolved.merge(m_answers.resolved);
    answers.bookmarks.merge(m_answers.bookmarks);
    m_answers = std::move(answers);
}

void TrayReferences::moved(const Bookmark& bookmark, const std::string& path, std::optional<Bookmark> renewed)
{
    // A move keeps what the file is.
    ResolvedFile there{path, true};
    if (const auto before = m_answers.resolved.find(bookmark); before != m_answers.resolved.end() && before->second) {
        there.kind = before->second->kind;
        there.linkTarget = before->second->linkTarget;
    }
    // The old bookmark is marked stale though it leads to the right place; the renewed one is
    // stored as fresh.
    m_answers.resolved[bookmark] = there;
    there.isStale = false;
    if (renewed) m_answers.resolved[*renewed] = there;
    // Moved from last, after its use as a key. Without a renewed bookmark, nullopt replaces what
    // was known for the path.
    m_answers.bookmarks[path] = std::move(renewed);
}

std::optional<Bookmark> TrayReferences::bookmark(const std::string& path)
{
    if (const auto found = m_answers.bookmarks.find(path); found != m_answers.bookmarks.end()) return found->second;
    return FileBookmarks::bookmark(path);
}

std::optional<ResolvedFile> TrayReferences::resolve(const Bookmark& bookmark)
{
    if (const auto found = m_answers.resolved.find(bookmark); found != m_answers.resolved.end()) return found->second;
    return resolvedOnDisk(bookmark);
}

}  // namespace skerrow
