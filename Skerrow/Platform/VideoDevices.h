#pragma once

#include <string>
#include <sys/types.h>

namespace skerrow {

/// The kernel's video capture devices (/dev/video*). There is no permission to ask for here: a camera is there to
/// use when its device opens, refused when the device is not the user's to open. Whether one is in use is seen
/// only in the processes' open files. Blocking file reads: call them off the main thread.
namespace VideoDevices {

/// The camera devices: "/dev/video0", "/dev/video1" and so on.
inline constexpr const char* defaultPrefix = "/dev/video";

enum class Access { none, granted, denied };

/// Whether a camera device in `folder` opens for this user (opening one does not start it).
Access access(const std::string& folder = "/dev");

/// Whether a process of `uid` other than `ownPID` holds open a file whose path begins with `prefix`, the path of
/// a camera device (no device at all reads nothing else). Another user's processes are never read; a process
/// that ends while it is read only counts as not holding one.
bool heldByOthers(const std::string& procRoot, const std::string& prefix, uid_t uid, pid_t ownPID);

}  // namespace VideoDevices
}  // namespace skerrow
