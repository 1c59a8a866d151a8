#pragma once

#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/Date.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace skerrow {

/// Replaces another program's settings file behind a time-stamped copy of its previous contents, kept beside it
/// (the newest ten remain). Knows nothing of the file's format. The caller resolves symbolic links first, so the
/// backups lie beside the real file. Synchronous; callers serialise their writes.
class SettingsFileWriter {
public:
    struct Failure : std::runtime_error {
        enum class Kind {
            backupNotCreated,  ///< nothing was written
            writeFailed,  ///< the file keeps its old contents; the backup stays
            notWritable,  ///< the file may not be written (read-only): nothing was written
            changedSinceRead,  ///< another writer changed the file meanwhile: it keeps that change; the backup stays
        };
        Failure(Kind kind, const std::string& reason) : std::runtime_error(reason), kind(kind) {}
        Kind kind;
    };

    /// Whether the user may write an existing file: the system's access check, and the tests' (root may write
    /// anything).
    using WritableCheck = std::function<bool(const std::string& path)>;
    static bool writableByUser(const std::string& path);

    /// Without a prefix the backups are named after the file: "<name>.skerrow-backup-<stamp>".
    explicit SettingsFileWriter(std::string url, std::optional<std::string> backupPrefix = std::nullopt,
                                WritableCheck writable = writableByUser);

    const std::string& url() const { return m_url; }
    const std::string& backupPrefix() const { return m_backupPrefix; }

    /// Every entry of the folder whose name begins with the prefix, sorted by name; empty when the folder cannot
    /// be listed.
    std::vector<std::string> backupURLs() const;

    /// Backs up `backingUp` (when given) with the file's current permissions, replaces the file atomically with
    /// `contents` keeping those permissions (0600 for a new file), then prunes the backups to ten. A file that may
    /// not be written is left alone, backups included. With `asRead`, the version the caller read, the file is
    /// replaced only while it is still that version. Throws `Failure`; pruning never fails.
    void write(std::string_view contents, const std::optional<std::string>& backingUp, Date now,
               const std::optional<FileStamp>& asRead = std::nullopt) const;

    /// The steps of `write`, for an edit that must run them apart.
    ///
    /// The file's permission bits, or nothing when it does not exist.
    std::optional<mode_t> permissions() const;
    /// Creates "<prefix><stamp>", or "-2", "-3" … after it when that name is taken, exclusively, with
    /// `permissions` (the file system's default when absent), holding `contents`. Returns its path.
    std::string backUp(std::string_view contents, std::optional<mode_t> permissions, Date now) const;
    /// Throws `Failure::Kind::notWritable` for an existing file the user may not write.
    void requireWritable() const;
    /// Writes `contents` in place of the file, its permissions those of `ConfigFileMode::mode`; with `asRead`
    /// only while the file is still that version.
    void replace(std::string_view contents, std::optional<mode_t> permissions,
                 const std::optional<FileStamp>& asRead = std::nullopt) const;
    /// Removes all but the ten newest backups; failures are ignored.
    void pruneBackups() const;

private:
    std::vector<std::string> backupNames() const;

    std::string m_url;
    std::string m_folder;  ///< with its final "/"
    std::string m_backupPrefix;
    WritableCheck m_writable;
};

}  // namespace skerrow
