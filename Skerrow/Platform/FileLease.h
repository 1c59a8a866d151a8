#pragma once

#include "Skerrow/Platform/Descriptor.h"

#include <string>

namespace skerrow {

/// A Linux write lease on a file we open: granted only while no other descriptor has the file open, and from then
/// on anyone who opens it waits inside open() until the lease goes. The lease is dropped when this goes. No signal
/// tells of such an opener; `broken` reads it.
class FileLease {
public:
    /// Opens `path` with `flags` (a link is not followed) and takes the lease. `error` is 0 when it is held, else
    /// the errno of the open or the lease: EAGAIN while someone else has the file open, EACCES for a file of
    /// another user, EINVAL or others where the file system has no leases.
    FileLease(const std::string& path, int flags);
    ~FileLease();
    FileLease(const FileLease&) = delete;
    FileLease& operator=(const FileLease&) = delete;

    bool held() const { return m_error == 0; }
    int error() const { return m_error; }
    int fd() const { return m_fd.get(); }
    /// Someone opened the file since the lease was taken (and waits for it to go).
    bool broken() const;
    /// The file `path` leads to now is the one leased.
    bool isAt(const std::string& path) const;

private:
    Descriptor m_fd;
    int m_error = 0;
};

}  // namespace skerrow
