/*
 * Keeps one file of our own in an agent's folder, with the agent's differences held in a Kind of
 * texts and functions. Installing and uninstalling look at the disk first, act on the state found,
 * and look again after a change, so the published state comes from the disk and not from what was
 * attempted. Folders made on the way are listed in a text record in the data folder, which removal
 * consults before it deletes a folder.
 */
#include "Skerrow/Agents/OwnHookFileService.h"

#include "SkerrowKit/Agents/ConfigFileMode.h"
#include "SkerrowKit/Support/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace skerrow {
namespace {

/// Creates the folder and every missing one above it with `mode`.
bool createFolders(const std::string& path, mode_t mode)
{
    struct stat info {};
    // An existing path ends the recursion. A file standing where a folder is needed gives false.
    if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    const auto slash = path.rfind('/');
    // Parents come first: for "/a/b/c" with only "/a" there, the calls go down to "/a", then make
    // "/a/b" and "/a/b/c". The test for slash > 0 stops at the root.
    if (slash != std::string::npos && slash > 0 && !createFolders(path.substr(0, slash), mode)) return false;
    // EEXIST is accepted because another process may make the folder between the stat and this
    // call.
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
    ::chmod(path.c_str(), mode);  // mkdir obeys the umask
    return true;
}

// Without a slash the path comes back whole, since substr then takes up to npos.
std::string parentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

/// The folders we made for our hook files, one a line: taking our file away takes away only those, once empty.
std::string madeFoldersRecord(const UserFolders& folders) { return folders.dataFolder() + "/made-hook-folders"; }

std::vector<std::string> madeFolders(const UserFolders& folders)
{
    std::vector<std::string> lines;
    const FileRead record = readWholeFile(madeFoldersRecord(folders));
    std::string_view rest = record.bytes;
    // Blank lines are skipped and a last line without a newline still counts: "a\n\nb" gives "a"
    // and "b".
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        if (end != 0) lines.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return lines;
}

// Writes the whole record anew. A failure is not reported; the record then stays as it was.
void recordMadeFolders(const UserFolders& folders, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\n";
    if (createFolder(folders.dataFolder(), 0700)) return;
    (void)writeFileAtomically(madeFoldersRecord(folders), bytes, 0600);
}

}  // namespace

OwnHookFileService::OwnHookFileService(const Kind& kind, AgentHookContext context, QObject* parent)
    : AgentHookService(std::move(context), parent), m_kind(kind)
{
}

std::string OwnHookFileService::path() const { return directory() + "/" + std::string(m_kind.fileName); }

std::string OwnHookFileService::agentFolder() const { return parentOf(directory()); }

OwnHookFileService::Look<OwnHookFileService::State>
OwnHookFileService::lookOf(const Kind& kind, const std::string& file, const std::string& helperPath)
{
    struct stat info {};
    // Only ENOENT means that there is no file. Any other error, such as a folder that may not be
    // searched, reads as notOurs, which keeps install() and uninstall() from touching it.
    if (::lstat(file.c_str(), &info) != 0) return {errno == ENOENT ? State::notConnected : State::notOurs, {}};
    // A link is not ours even when it leads to a file of ours: we would replace what it points to.
    if (S_ISLNK(info.st_mode)) return {State::notOurs, {}};
    const FileRead content = readWholeFile(file);
    const std::optional<std::string> bytes = content.readable ? std::optional(content.bytes) : std::nullopt;
    if (!content.readable || !kind.isOurs(bytes)) return {State::notOurs, {}};
    // Ownership was settled above, so outdated means a file of ours with other contents, which
    // install() may replace.
    return {kind.isUpToDate(bytes, helperPath) ? State::connected : State::outdated, kind.namedHelper(bytes)};
}

void OwnHookFileService::refresh()
{
    publishLook(this, m_state, lookOf(m_kind, path(), m_context.helperPath), &OwnHookFileService::stateChanged);
}

// The first lambda carries copies and no `this`, so the look at the disk reads no member; the
// second one stores and announces the result.
void OwnHookFileService::refreshInBackground()
{
    // The kinds are constants of the program's own.
    publishInBackground(
        [kind = &m_kind, file = path(), helper = m_context.helperPath] { return lookOf(*kind, file, helper); },
        [this](Look<State> look) { takeLook(this, m_state, std::move(look), &OwnHookFileService::stateChanged); });
}

void OwnHookFileService::install()
{
    refresh();
    if (m_state == State::notOurs) {
        setLastError(m_kind.foreignFileText);
        return;
    }
    if (m_state == State::connected) {
        setLastError(std::nullopt);  // already the current file: nothing to write
        return;
    }
    const std::string file = path();
    struct stat info {};
    const bool exists = ::stat(file.c_str(), &info) == 0;
    // Has to be asked before createFolders, because afterwards a new folder and an old one look
    // the same.
    const bool folderMade = ::stat(directory().c_str(), &info) != 0 && errno == ENOENT;
    const bool written = createFolders(directory(), 0700) && (!exists || m_context.mayReplace(file)) &&
                         !writeFileAtomically(
                             file, m_kind.contents(m_context.helperPath),
                             ConfigFileMode::mode(exists ? std::optional<mode_t>(info.st_mode & 07777) : std::nullopt));
    setLastError(written ? std::nullopt : std::optional(m_kind.writeFailureText));
    // Noted even when the file itself could not be written, as long as the folder now exists.
    if (folderMade && ::stat(directory().c_str(), &info) == 0) noteMadeFolder(directory());
    refresh();
}

void OwnHookFileService::uninstall()
{
    refresh();
    if (m_state != State::connected && m_state != State::outdated) return;
    const std::string file = path();
    // The file is read again just before deleting, as it may have been replaced since the refresh.
    const FileRead content = readWholeFile(file);
    if (!content.readable || !m_kind.isOurs(content.bytes)) {
        refresh();
        return;
    }
    const bool removed = ::unlink(file.c_str()) == 0;
    setLastError(removed ? std::nullopt : std::optional(m_kind.deleteFailureText));
    // Comes after the unlink because rmdir refuses a folder that still holds something.
    if (removed) removeMadeFolder(directory());
    refresh();
}

void OwnHookFileService::noteMadeFolder(const std::string& folder)
{
    std::vector<std::string> made = madeFolders(m_context.folders);
    // One entry for a folder is enough, and removeMadeFolder() erases just the first it finds.
    if (std::find(made.begin(), made.end(), folder) != made.end()) return;
    made.push_back(folder);
    recordMadeFolders(m_context.folders, made);
}

void OwnHookFileService::removeMadeFolder(const std::string& folder)
{
    std::vector<std::string> made = madeFolders(m_context.folders);
    const auto found = std::find(made.begin(), made.end(), folder);
    if (found == made.end()) return;
    // A folder that is not empty keeps its entry, so a later removal can try again. One that is
    // already gone only loses its entry.
    if (::rmdir(folder.c_str()) != 0 && errno != ENOENT) return;
    made.erase(found);
    recordMadeFolders(m_context.folders, made);
}

}  // namespace skerrow
