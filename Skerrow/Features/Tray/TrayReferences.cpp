#include "Skerrow/Features/Tray/TrayReferences.h"

#include "Skerrow/Platform/FileBookmarks.h"

namespace skerrow {
namespace {

std::optional<ResolvedFile> resolvedOnDisk(const Bookmark& bookmark)
{
    const auto found = FileBookmarks::find(bookmark);
    if (!found) return std::nullopt;
    return ResolvedFile{found->path, found->isStale};
}

}  // namespace

TrayReferences::Answers TrayReferences::lookUp(const std::vector<Bookmark>& bookmarks,
                                               const std::vector<std::string>& paths)
{
    Answers answers;
    for (const auto& bookmark : bookmarks) {
        const auto resolved = resolvedOnDisk(bookmark);
        answers.resolved[bookmark] = resolved;
        if (resolved && resolved->isStale) answers.bookmarks[resolved->path] = FileBookmarks::bookmark(resolved->path);
    }
    for (const auto& path : paths) {
        auto made = FileBookmarks::bookmark(path);
        if (made) answers.resolved[*made] = ResolvedFile{path, false};
        answers.bookmarks[path] = std::move(made);
    }
    return answers;
}

void TrayReferences::take(Answers answers)
{
    answers.resolved.merge(m_answers.resolved);
    answers.bookmarks.merge(m_answers.bookmarks);
    m_answers = std::move(answers);
}

void TrayReferences::moved(const Bookmark& bookmark, const std::string& path, std::optional<Bookmark> renewed)
{
    m_answers.resolved[bookmark] = ResolvedFile{path, true};
    if (renewed) m_answers.resolved[*renewed] = ResolvedFile{path, false};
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
