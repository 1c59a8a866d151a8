/*
 * Guards a private folder and its files by checking kind and owner on the path itself, so a link
 * is judged as a link and not as its target. Both writing functions run prepare first on every
 * call, so the folder may vanish between two calls and is made again. A FileError that tests true
 * means failure.
 */
#include "Skerrow/Features/Clipboard/ClipboardFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow::ClipboardFolder {
namespace {

FileError failure(const std::string& what, int code) { return {what + ": " + std::strerror(code), code}; }

}  // namespace

// Judges kind and owner, not the permission bits, and changes nothing: a folder at 0755 passes
// here and is narrowed by the next prepare.
bool isOwnFolder(const std::string& folder)
{
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

FileError prepare(const std::string& folder)
{
    if (FileError error = createFolder(folder, 0700)) return error;
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) return failure("lstat " + folder, errno);
    if (!S_ISDIR(status.st_mode)) return {folder + " is no folder", ENOTDIR};
    if (status.st_uid != ::geteuid()) return {folder + " belongs to another user", EPERM};
    if ((status.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return failure("chmod " + folder, errno);
    return {};
}

FileError write(const std::string& folder, std::string_view name, std::string_view bytes)
{
    if (FileError error = prepare(folder)) return error;
    const std::string path = folder + "/" + std::string(name);
    struct stat status {};
    // With nothing at the path lstat fails and the write goes ahead; a regular file of this user
    // stays in place for the atomic write to replace.
    if (::lstat(path.c_str(), &status) == 0 && (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) &&
        ::unlink(path.c_str()) != 0) {
        return failure("unlink " + path, errno);
    }
    return writeFileAtomically(path, bytes, 0600);
}

FileError create(const std::string& folder, std::string_view name, std::string_view bytes)
{
    if (FileError error = prepare(folder)) return error;
    return createFileExclusively(folder + "/" + std::string(name), bytes, 0600);
}

std::optional<std::string> readOwn(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    std::optional<std::string> bytes;
    // The open descriptor is checked, not the path, so the file judged is the file read even if
    // the path is swapped meanwhile.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()) {
        std::string content;
        char buffer[65536];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<std::size_t>(got));
        // Zero is the end of the file, so an empty file gives an empty string; a read error gives
        // nothing rather than the part read so far.
        if (got == 0) bytes = std::move(content);
    }
    ::close(fd);
    return bytes;
}

}  // namespace skerrow::ClipboardFolder
