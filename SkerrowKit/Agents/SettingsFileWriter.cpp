/*
 * Replaces a settings file while keeping its permissions and a copy of earlier contents beside it.
 * write runs the whole sequence: check access and version, read the permissions, back up, replace,
 * prune. The steps can also be called singly, in that order. The object holds only paths and the
 * access check, so what is known of the file is read from disk on each call.
 */
#include "SkerrowKit/Agents/SettingsFileWriter.h"

#include "SkerrowKit/Agents/BackupRetention.h"
#include "SkerrowKit/Agents/ConfigFileMode.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/FolderEntries.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow {

bool SettingsFileWriter::writableByUser(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

SettingsFileWriter::SettingsFileWriter(std::string url, std::optional<std::string> backupPrefix, WritableCheck writable)
    : m_url(std::move(url)), m_writable(std::move(writable))
{
    // "/a/b.json" splits into "/a/" and "b.json"; a bare "b.json" gets the folder "./", so folder
    // plus name is a usable path either way.
    const auto slash = m_url.rfind('/');
    const auto nameStart = slash == std::string::npos ? 0 : slash + 1;
    m_folder = nameStart == 0 ? "./" : m_url.substr(0, nameStart);
    m_backupPrefix = backupPrefix.value_or(m_url.substr(nameStart) + ".skerrow-backup-");
}

std::vector<std::string> SettingsFileWriter::backupNames() const
{
    std::vector<std::string> names = FolderEntries::namesStartingWith(m_folder, m_backupPrefix);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> SettingsFileWriter::backupURLs() const
{
    std::vector<std::string> paths = backupNames();
    for (auto& name : paths) name = m_folder + name;
    return paths;
}

std::optional<mode_t> SettingsFileWriter::permissions() const
{
    struct stat info {};
    if (::stat(m_url.c_str(), &info) != 0) return std::nullopt;
    // Drops the file type bits but keeps set-user-ID, set-group-ID and sticky along with the nine
    // access bits.
    return info.st_mode & 07777;
}

std::string SettingsFileWriter::backUp(std::string_view contents, std::optional<mode_t> permissions, Date now) const
{
    const std::string base = m_folder + m_backupPrefix + backupStamp(now);
    // Exclusive creation: a second backup in the same second never replaces the first.
    for (int counter = 1;; ++counter) {
        const std::string path = counter == 1 ? base : base + "-" + std::to_string(counter);
        const FileError error = createFileExclusively(path, contents, permissions);
        if (!error) return path;
        // Only a taken name moves on to the next counter. Other errors end the loop, since a new
        // name would not cure a missing folder or a full disk.
        if (error.code != EEXIST) throw Failure(Failure::Kind::backupNotCreated, error.message);
    }
}

void SettingsFileWriter::requireWritable() const
{
    // Existence is tested first because the write check also fails for a missing file, which must
    // pass here so that it can be created.
    if (::access(m_url.c_str(), F_OK) == 0 && !m_writable(m_url)) {
        throw Failure(Failure::Kind::notWritable, m_url + " may not be written");
    }
}

void SettingsFileWriter::replace(std::string_view contents, std::optional<mode_t> permissions,
                                 const std::optional<FileStamp>& asRead) const
{
    requireWritable();
    const mode_t mode = ConfigFileMode::mode(permissions);
    const FileError error = asRead ? writeFileAtomicallyIfUnchanged(m_url, contents, mode, *asRead)
                                   : writeFileAtomically(m_url, contents, mode);
    // Tested before the general error so that callers can tell a concurrent change from a failed
    // write.
    if (error.code == fileChangedSinceRead) throw Failure(Failure::Kind::changedSinceRead, error.message);
    if (error) throw Failure(Failure::Kind::writeFailed, error.message);
}

void SettingsFileWriter::pruneBackups() const
{
    // backupNames hands the names over sorted. The result of unlink is ignored, so a backup that
    // cannot be removed does not fail a write that has already succeeded.
    for (const auto& name : BackupRetention::stale(backupNames(), BackupRetention::keep)) {
        ::unlink((m_folder + name).c_str());
    }
}

void SettingsFileWriter::write(std::string_view contents, const std::optional<std::string>& backingUp, Date now,
                               const std::optional<FileStamp>& asRead) const
{
    requireWritable();
    // Checked before the backup, so an edit already out of date leaves no copy behind. replace
    // gets the stamp too, for a change made after this point.
    if (asRead && fileStamp(m_url) != *asRead) throw Failure(Failure::Kind::changedSinceRead, m_url + " changed");
    // Read before the file is replaced, since both the backup and the new file take these
    // permissions.
    const std::optional<mode_t> old = permissions();
    if (backingUp) backUp(*backingUp, old, now);
    replace(contents, old, asRead);
    // Runs last: when backUp or replace throws, no older backup has been removed.
    pruneBackups();
}

}  // namespace skerrow
