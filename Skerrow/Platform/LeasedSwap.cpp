#include "Skerrow/Platform/LeasedSwap.h"

#include "Skerrow/Platform/FileLease.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow {
namespace {

/// Puts new bytes in place of an open file's, for those who opened it and wait (nobody else has it open).
bool rewrite(int fd, std::string_view bytes)
{
    for (off_t offset = 0; offset < off_t(bytes.size());) {
        const ssize_t wrote = ::pwrite(fd, bytes.data() + offset, bytes.size() - std::size_t(offset), offset);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        offset += wrote;
    }
    return ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fdatasync(fd) == 0;
}

bool sameInode(const std::string& path, const struct stat& known)
{
    struct stat now {};
    return ::stat(path.c_str(), &now) == 0 && now.st_ino == known.st_ino && now.st_dev == known.st_dev;
}

void syncFolderOf(const std::string& path)
{
    const std::string folder = path.substr(0, std::max<std::size_t>(path.rfind('/'), 1));
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

LeasedSwap::Outcome LeasedSwap::swap(const std::string& target, std::string_view bytes, mode_t mode,
                                     const FileStamp& asRead, const Redo& redo, const Steps& steps)
{
    std::string temporary;
    if (createTemporaryBeside(target, bytes, mode, temporary)) return Outcome::failed;
    const auto drop = [&temporary] { ::unlink(temporary.c_str()); };
    FileLease ours(temporary, O_RDWR);
    if (!ours.held()) {
        drop();
        return ours.error() == EAGAIN ? Outcome::busy : Outcome::unleased;
    }
    FileLease theirs(target, O_RDONLY | O_NONBLOCK);
    if (!theirs.held()) {
        drop();
        if (theirs.error() == EAGAIN || theirs.error() == EWOULDBLOCK) return Outcome::busy;
        if (theirs.error() == ENOENT || theirs.error() == ELOOP) return Outcome::changed;
        return Outcome::unleased;
    }
    // Nobody else has it open now, nor can open it unseen: it stays this version until we let go.
    if (readOpenFile(theirs.fd()).stamp != asRead || !theirs.isAt(target)) {
        drop();
        return Outcome::changed;
    }
    if (steps.checked) steps.checked();
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
        const int error = errno;
        drop();
        return error == EINVAL ? Outcome::unleased : Outcome::failed;
    }
    if (steps.swapped) steps.swapped();
    // `temporary` now names what stood at the target.
    const bool displacedRead = theirs.isAt(temporary);
    if (displacedRead && !theirs.broken()) {
        drop();
        syncFolderOf(target);
        return Outcome::done;
    }
    struct stat displacedInode {};
    if (::stat(temporary.c_str(), &displacedInode) != 0) return Outcome::failed;
    const FileRead displaced = displacedRead ? readOpenFile(theirs.fd()) : readWholeFile(temporary);
    if (!displacedRead && displaced.readable && ours.broken()) {
        // Another program's version came in just before ours, and someone already waits on ours, where it stays:
        // it gets that version with the completion applied again.
        const auto redone = redo(displaced.bytes);
        if (rewrite(ours.fd(), redone ? *redone : displaced.bytes)) {
            drop();
            syncFolderOf(target);
            return redone && ours.isAt(target) ? Outcome::done : Outcome::changed;
        }
    }
    // What stood there goes back: another program's version, or the one read while someone waits to open it.
    // Ours takes its bytes, for anyone who opened ours meanwhile.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
        return Outcome::failed;
    if (ours.isAt(temporary)) {
        if (displaced.readable) rewrite(ours.fd(), displaced.bytes);
        drop();
        return Outcome::changed;
    }
    // A newer version, written from a read before ours was there, took ours' place meanwhile: it goes back in
    // front of the one it replaced.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0 &&
        sameInode(temporary, displacedInode))
        drop();
    return Outcome::changed;
}

}  // namespace skerrow
