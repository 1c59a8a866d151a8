#include "SkerrowKit/Support/AtomicFile.h"

#include "SkerrowKit/Support/FolderEntries.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow {
namespace {

FileError failure(std::string_view what, const std::string& path, int error)
{
    return FileError{std::string(what) + " " + path + ": " + std::strerror(error), error};
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

constexpr std::string_view suffixAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t suffixLength = 10;
constexpr std::string_view temporaryMark = ".tmp-";

std::string randomSuffix()
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::string out;
    for (std::size_t i = 0; i < suffixLength; ++i) out.push_back(suffixAlphabet[generator() % suffixAlphabet.size()]);
    return out;
}

/// The name of a temporary file for `name`: ".<name>.tmp-" and the random suffix.
std::string temporaryName(std::string_view name, std::string_view suffix)
{
    return "." + std::string(name) + std::string(temporaryMark) + std::string(suffix);
}

/// Whether `entry` is a temporary name of ours, for `target` when one is given.
bool isTemporaryName(std::string_view entry, std::optional<std::string_view> target)
{
    if (entry.size() < 1 + temporaryMark.size() + suffixLength + 1 || entry.front() != '.') return false;
    const std::string_view suffix = entry.substr(entry.size() - suffixLength);
    if (suffix.find_first_not_of(suffixAlphabet) != std::string_view::npos) return false;
    const std::string_view rest = entry.substr(1, entry.size() - 1 - suffixLength);
    if (!rest.ends_with(temporaryMark)) return false;
    const std::string_view name = rest.substr(0, rest.size() - temporaryMark.size());
    return !name.empty() && (!target || name == *target);
}

FileStamp stampOf(const struct stat& info)
{
    return FileStamp{true, static_cast<long long>(info.st_ino), static_cast<long long>(info.st_size),
                     static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

std::size_t digestOf(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

/// The bytes and version of an open file; unreadable (and its stamp empty) unless it is a regular file of at most
/// `maxFileRead` bytes.
FileRead readOpened(int fd);

FileError changedSinceRead(const std::string& target)
{
    return FileError{target + " changed since it was read", fileChangedSinceRead};
}

/// Puts `temporary` in place of `target` only while `target` is still the version `asRead`. The file is swapped
/// in, not renamed over, so that what it displaced can be looked at afterwards: another writer's file renamed
/// in, or bytes written into the one read, after the last look and before the swap, are swapped back, not lost.
FileError swapInIfUnchanged(const std::string& temporary, const std::string& target, const FileStamp& asRead)
{
    if (!asRead.exists) {
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return {};
        const int error = errno;
        if (error != EINVAL) {
            ::unlink(temporary.c_str());
            return error == EEXIST ? changedSinceRead(target) : failure("cannot replace", target, error);
        }
        if (fileStamp(target) == asRead && ::rename(temporary.c_str(), target.c_str()) == 0) return {};
        ::unlink(temporary.c_str());
        return changedSinceRead(target);
    }
    const int old = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    const auto unchanged = [&] { return old >= 0 && readOpened(old).stamp == asRead; };
    const auto done = [&](FileError result) {
        if (old >= 0) ::close(old);
        return result;
    };
    if (!unchanged()) {
        ::unlink(temporary.c_str());
        return done(changedSinceRead(target));
    }
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
        const int error = errno;
        // A file system without the swap gets the plain rename, after the look just taken.
        if (error == EINVAL && ::rename(temporary.c_str(), target.c_str()) == 0) return done({});
        ::unlink(temporary.c_str());
        return done(failure("cannot replace", target, error));
    }
    struct stat displaced {};
    struct stat read {};
    const bool same = ::stat(temporary.c_str(), &displaced) == 0 && ::fstat(old, &read) == 0 &&
                      displaced.st_ino == read.st_ino && displaced.st_dev == read.st_dev && unchanged();
    if (!same) {
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
        ::unlink(temporary.c_str());
        return done(changedSinceRead(target));
    }
    ::unlink(temporary.c_str());
    return done({});
}

FileError replaceFile(const std::string& path, std::string_view bytes, mode_t mode, const FileStamp* asRead,
                      FileStamp* written)
{
    const std::string target = resolvedLinkTarget(path);
    if (target.empty()) return FileError{"dangling symlink " + path};
    const std::string folder = folderOf(target);

    std::string temporary;
    if (FileError created = createTemporaryBeside(target, bytes, mode, temporary)) return created;
    if (written) {
        // Taken before the rename: a write of another program right after it must not pass for ours.
        struct stat info {};
        *written = ::stat(temporary.c_str(), &info) == 0 ? stampOf(info) : FileStamp{};
        written->digest = digestOf(bytes);
    }
    if (asRead) {
        if (FileError error = swapInIfUnchanged(temporary, target, *asRead)) return error;
    } else if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failure("cannot replace", target, error);
    }
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::string resolvedLinkTarget(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return path;  // nothing there yet: the path itself is the target
    if (!S_ISLNK(info.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    std::string out(resolved);
    std::free(resolved);
    return out;
}

FileError writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode)
{
    return replaceFile(path, bytes, mode, nullptr, nullptr);
}

FileError writeFileAtomicallyIfUnchanged(const std::string& path, std::string_view bytes, mode_t mode,
                                         const FileStamp& asRead, FileStamp* written)
{
    return replaceFile(path, bytes, mode, &asRead, written);
}

FileError appendToFileIfUnchanged(const std::string& path, std::string_view tail, const FileStamp& asRead)
{
    if (!asRead.exists) return changedSinceRead(path);
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? changedSinceRead(path) : failure("cannot open", path, errno);
    if (readOpened(fd).stamp != asRead) {
        ::close(fd);
        return changedSinceRead(path);
    }
    if (!writeAll(fd, tail) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return failure("cannot append to", path, error);
    }
    if (::close(fd) != 0) return failure("cannot close", path, errno);
    return {};
}

FileError createTemporaryBeside(const std::string& target, std::string_view bytes, mode_t mode, std::string& temporary)
{
    const std::string folder = folderOf(target);
    const std::string name = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
    FileError created{"cannot create a temporary file beside " + target, EEXIST};
    for (int attempt = 0; attempt < 16 && created.code == EEXIST; ++attempt) {
        temporary = folder + "/" + temporaryName(name, randomSuffix());
        created = createFileExclusively(temporary, bytes, mode);
    }
    return created;
}

FileStamp fileStamp(const std::string& path)
{
    if (const FileRead read = readWholeFile(path); read.readable) return read.stamp;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return FileStamp{};
    return stampOf(info);
}

FileError createFileExclusively(const std::string& path, std::string_view bytes, std::optional<mode_t> mode)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode.value_or(0666));
    if (fd < 0) return failure("cannot create", path, errno);
    // The umask may have taken bits away; the file gets exactly the wanted mode before it holds a byte.
    if ((mode && ::fchmod(fd, *mode) != 0) || !writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return failure("cannot write", path, error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        return failure("cannot close", path, error);
    }
    return {};
}

/// The largest file `readWholeFile` reads: every file it serves is a small settings or notes file, and one of
/// hundreds of megabytes in its place must not take the app's memory and time.
constexpr std::size_t maxFileRead = 16 * 1024 * 1024;

// Only a regular file is read, opened without blocking, so a fifo or a device in its place neither hangs the
// reader nor feeds it without end; one over `maxFileRead` bytes is not read either (both: exists, unreadable).
FileRead readWholeFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return FileRead{.exists = errno != ENOENT};
    FileRead result = readOpened(fd);
    ::close(fd);
    return result;
}

FileRead readOpenFile(int fd) { return readOpened(fd); }

namespace {

bool emptiedJustNow(const FileRead& content, Date now)
{
    if (!content.exists || !content.readable || !content.bytes.empty()) return false;
    const double changed = static_cast<double>(content.stamp.modifiedNanoseconds) / 1e9;
    return now.secondsSince1970 - changed < std::chrono::duration<double>(FileSettling::settleTime).count();
}

FileRead readOpened(int fd)
{
    FileRead result{.exists = true};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > maxFileRead) {
        return result;
    }
    result.stamp = stampOf(info);
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.bytes.clear();
            return result;
        }
        if (got == 0) break;
        offset += got;
        // A file may grow while it is read, and some report no size at all.
        if (result.bytes.size() + static_cast<std::size_t>(got) > maxFileRead) {
            result.bytes.clear();
            return result;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    result.readable = true;
    result.stamp.digest = digestOf(result.bytes);
    return result;
}

}  // namespace

FileRead readSettledFile(const std::string& path, const FileSettling& settling)
{
    FileRead content = readWholeFile(path);
    if (!settling.now || !settling.pause) return content;
    // Bounded by steps too, for a file stamped in the future.
    for (int step = 0; emptiedJustNow(content, settling.now()) && step < FileSettling::settleTime / FileSettling::step;
         ++step) {
        settling.pause(FileSettling::step);
        content = readWholeFile(path);
    }
    return content;
}

FileError createFolder(const std::string& path, mode_t mode)
{
    if (path.empty()) return FileError{"empty folder path"};
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? FileError{} : FileError{"not a folder: " + path};
    }
    const std::string parent = folderOf(path);
    if (parent != path && parent != "/" && parent != ".") {
        if (auto error = createFolder(parent, 0755)) return error;
    }
    if (::mkdir(path.c_str(), mode) != 0) {
        return errno == EEXIST ? FileError{} : failure("cannot create folder", path, errno);
    }
    ::chmod(path.c_str(), mode);  // mkdir obeys the umask; the folder gets exactly the wanted mode
    return {};
}

int removeStaleTemporaries(const std::string& folder, std::optional<std::string_view> target, Date now,
                           TimeInterval minimumAge)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return 0;
    struct stat own {};
    if (::fstat(descriptor, &own) != 0 || own.st_uid != ::geteuid()) {
        ::close(descriptor);
        return 0;
    }
    int removed = 0;
    for (const std::string& name : FolderEntries::names(descriptor)) {
        if (!isTemporaryName(name, target)) continue;
        struct stat info {};
        if (::fstatat(descriptor, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        // A writer that is still at work has touched its file a moment ago.
        if (now - FolderEntries::modified(info) < minimumAge) continue;
        if (::unlinkat(descriptor, name.c_str(), 0) == 0) ++removed;
    }
    ::close(descriptor);
    return removed;
}

}  // namespace skerrow
