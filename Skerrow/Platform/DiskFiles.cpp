/*
 * Moves, copies and trashes files for the folder drop without ever replacing an existing name. A
 * move tries an atomic rename first and falls back to copy and delete only across file systems.
 * The copy walks the tree and reports through `made` whether the target is its own, which decides
 * if a failed copy may be cleaned up.
 */
#include "Skerrow/Platform/DiskFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace skerrow {
namespace {

namespace fs = std::filesystem;

int renameNoReplace(const std::string& from, const std::string& to)
{
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
}

/// One file, created exclusively, written whole and flushed to the disk before it counts.
bool copyFile(const std::string& from, const std::string& to, mode_t mode, bool& made)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    // O_EXCL refuses a name that is already taken, even by a dangling link. `made` stays false
    // then, so `copy` leaves that file alone.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    made = true;
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // A write may take less than asked: of 65536 bytes read, a first write of 40000 leaves
        // 25536 to send from offset 40000.
        for (ssize_t written = 0; ok && written < got;) {
            const ssize_t put = ::write(out, buffer + written, static_cast<size_t>(got - written));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) ok = false;
            else written += put;
        }
        if (!ok) break;
    }
    // `move` deletes the source after a successful copy, so the data must have reached the disk,
    // and late write errors must show, before this returns true.
    if (ok && ::fsync(out) != 0) ok = false;
    if (::close(out) != 0) ok = false;
    ::close(in);
    return ok;
}

/// Files, links and folders, recursively, into `to`, which must not exist yet; `made` tells whether `to` was
/// created by this copy.
bool copyTree(const std::string& from, const std::string& to, bool& made)
{
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0) return false;
    // The link itself is copied with its target text unchanged, so a relative link is resolved
    // from its new place.
    if (S_ISLNK(info.st_mode)) {
        std::error_code error;
        const auto target = fs::read_symlink(from, error);
        made = !error && ::symlink(target.c_str(), to.c_str()) == 0;
        return made;
    }
    if (S_ISREG(info.st_mode)) return copyFile(from, to, info.st_mode, made);
    // Pipes, sockets and devices fail the whole copy.
    if (!S_ISDIR(info.st_mode)) return false;
    // The owner's bits are added so that entries can be created inside: a 0555 folder becomes
    // 0755.
    if (::mkdir(to.c_str(), (info.st_mode & 07777) | S_IRWXU) != 0) return false;
    made = true;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(from, error)) {
        bool inner = false;
        if (!copyTree(entry.path().string(), to + "/" + entry.path().filename().string(), inner)) return false;
    }
    return !error;
}

}  // namespace

bool DiskFiles::exists(const std::string& path) const
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool DiskFiles::move(const std::string& from, const std::string& to)
{
    if (renameNoReplace(from, to) == 0) return true;
    // Only a different file system leads to the copy; a taken name ends the move here.
    if (errno != EXDEV) return false;
    if (!copy(from, to)) return false;
    std::error_code error;
    fs::remove_all(from, error);
    return true;
}

bool DiskFiles::copy(const std::string& from, const std::string& to)
{
    bool made = false;
    if (copyTree(from, to, made)) return true;
    // Only what this copy made goes, never a file that took the name first.
    std::error_code error;
    if (made) fs::remove_all(to, error);
    return false;
}

bool DiskFiles::trash(const std::string& path)
{
    // Qt makes the trash only inside a data folder that exists.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return QFile::moveToTrash(QString::fromStdString(path));
}

std::optional<unsigned long> DiskFiles::volume(const std::string& path, bool followLinks)
{
    struct stat info {};
    const int result = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    if (result != 0) return std::nullopt;
    return static_cast<unsigned long>(info.st_dev);
}

}  // namespace skerrow
