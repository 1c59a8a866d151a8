#pragma once

#include "SkerrowKit/Support/Date.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace skerrow {

/// Result of a file operation: empty on success, else the reason in English for the log and the errno behind it.
struct FileError {
    std::string message;
    int code = 0;
    explicit operator bool() const { return !message.empty(); }
};

/// One version of a file: a replaced file has another inode, one written in place another size or time. The
/// digest of its bytes tells apart what those miss: a write of the same size within one tick of the file
/// system's clock, or a new file that got the inode of the one it replaced.
struct FileStamp {
    bool exists = false;
    long long inode = 0;
    long long size = 0;
    long long modifiedNanoseconds = 0;
    /// Of the bytes, for a file `readWholeFile` can read; 0 otherwise.
    std::size_t digest = 0;
    bool operator==(const FileStamp&) const = default;
};
/// The version of the file a path leads to (links followed); one that does not exist when nothing is there.
FileStamp fileStamp(const std::string& path);

/// Replaces the file at `path` with `bytes` so that a reader (or a crash) sees either the old or the new content,
/// never a mix: a temporary file beside it, created exclusively with `mode` before any byte is written, flushed
/// to disk, then renamed over the target. A symlink at `path` is left in place and its target is replaced.
FileError writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode);

/// The error code of a replacement refused because the file is no longer the version it was read as.
inline constexpr int fileChangedSinceRead = ESTALE;
/// The same, but only while the file is still the version `asRead` (checked just before the rename, so another
/// writer's change is never overwritten unseen); otherwise nothing is written and the error has the code
/// `fileChangedSinceRead`. `written`, when given, receives the version written, as `fileStamp` would read it
/// had nobody written since.
FileError writeFileAtomicallyIfUnchanged(const std::string& path, std::string_view bytes, mode_t mode,
                                         const FileStamp& asRead, FileStamp* written = nullptr);

/// Adds `tail` at the end of the file, only while it is still the version `asRead` (else the code
/// `fileChangedSinceRead`), and never rewrites a byte already there: a line another program writes into the file
/// at any moment stays, which a replacement cannot promise against a writer that rewrites the file in place.
FileError appendToFileIfUnchanged(const std::string& path, std::string_view tail, const FileStamp& asRead);

/// Removes what `writeFileAtomically` leaves behind when its process dies mid-write: the temporary files in
/// `folder` (only those for the file named `target`, when given) that are regular files of this user, last written
/// `minimumAge` or more before `now`. Follows no link, the folder's own included, and leaves a folder of another
/// user alone. Returns how many it removed.
int removeStaleTemporaries(const std::string& folder, std::optional<std::string_view> target, Date now,
                           TimeInterval minimumAge);

/// Creates a new file holding `bytes` and flushes it to disk. Exclusive: fails with EEXIST when anything, a link
/// included, bears the name. The file has exactly `mode` (the umask's default when absent) before any byte is
/// written; a failed write removes it again.
FileError createFileExclusively(const std::string& path, std::string_view bytes, std::optional<mode_t> mode);

/// The whole content of a file; nothing when it does not exist or cannot be read.
struct FileRead {
    bool exists = false;
    bool readable = false;
    std::string bytes;
    /// The version that was read, taken as the file was opened.
    FileStamp stamp;
};
FileRead readWholeFile(const std::string& path);
/// The same for a file already open, read from its start.
FileRead readOpenFile(int fd);

/// A new file beside `target` holding `bytes`, named as the temporaries of `writeFileAtomically` are (so
/// `removeStaleTemporaries` finds it if its writer dies), created as `createFileExclusively` does. Its path is put
/// in `temporary`.
FileError createTemporaryBeside(const std::string& target, std::string_view bytes, mode_t mode, std::string& temporary);

/// A program that rewrites its settings in place empties the file first. One found empty moments after a change
/// may be halfway through such a write, and filling it from nothing would drop every setting: it is read again,
/// every `step`, until it is filled or has stayed empty `settleTime` by `now` (the wall clock files are stamped
/// with). Without a clock a file is read once.
struct FileSettling {
    static constexpr std::chrono::milliseconds settleTime{200};
    static constexpr std::chrono::milliseconds step{5};
    std::function<Date()> now;
    std::function<void(std::chrono::milliseconds)> pause;
};
FileRead readSettledFile(const std::string& path, const FileSettling& settling);

/// Creates the folder and its missing parents; the last component gets `mode`. An existing folder keeps its mode.
FileError createFolder(const std::string& path, mode_t mode);

/// The path a symlink chain leads to (the path itself when it is no link); empty when the chain is broken.
std::string resolvedLinkTarget(const std::string& path);

}  // namespace skerrow
