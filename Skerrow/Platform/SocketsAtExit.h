#pragma once

#include <string>
#include <vector>

namespace skerrow {

/// Removes our socket files when the process leaves through exit() without returning from main, as Qt's X11
/// layer does when the X connection breaks: no destructor runs then, so the servers cannot remove them, but exit
/// handlers do run. Armed while an instance lives; once it is gone (main returned, the servers have cleaned up)
/// the paths are left to their owners. Only sockets are removed; we hold the instance lock until the end, so a
/// socket at these paths is ours.
class SocketsAtExit {
public:
    explicit SocketsAtExit(std::vector<std::string> paths);
    ~SocketsAtExit();
    SocketsAtExit(const SocketsAtExit&) = delete;
    SocketsAtExit& operator=(const SocketsAtExit&) = delete;
};

}  // namespace skerrow
