#include "Skerrow/Platform/FileLease.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>

namespace skerrow {

FileLease::FileLease(const std::string& path, int flags)
    : m_fd(::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY))
{
    if (!m_fd) {
        m_error = errno;
        return;
    }
    // Taking the lease makes this process the one told of an opener, by SIGIO unless another signal is named, and
    // SIGIO ends a process. SIGURG is ignored unless handled; with the owner cleared right after, nothing is sent.
    if (::fcntl(m_fd.get(), F_SETSIG, SIGURG) != 0 || ::fcntl(m_fd.get(), F_SETLEASE, F_WRLCK) != 0) {
        m_error = errno;
        m_fd.reset();
        return;
    }
    ::fcntl(m_fd.get(), F_SETOWN, 0);
}

FileLease::~FileLease()
{
    if (held()) ::fcntl(m_fd.get(), F_SETLEASE, F_UNLCK);
}

bool FileLease::broken() const { return !held() || ::fcntl(m_fd.get(), F_GETLEASE) != F_WRLCK; }

bool FileLease::isAt(const std::string& path) const
{
    struct stat there {};
    struct stat own {};
    return held() && ::stat(path.c_str(), &there) == 0 && ::fstat(m_fd.get(), &own) == 0 &&
           there.st_ino == own.st_ino && there.st_dev == own.st_dev;
}

}  // namespace skerrow
