#include "HookHelper/HookClient.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace skerrow::HookClient {
namespace {

using Clock = std::chrono::steady_clock;

/// A full listen backlog makes a connect fail at once: try again this often until the send wait is over.
constexpr std::chrono::milliseconds connectRetry{5};

class Socket {
public:
    Socket() : fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket()
    {
        if (fd >= 0) ::close(fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    const int fd;
};

int millisecondsUntil(Clock::time_point deadline)
{
    // Rounded up: a wait cut to whole milliseconds must not end before its deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

/// Waits for the events; false at the deadline or on an error.
bool await(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd watched{fd, events, 0};
        const int ready = ::poll(&watched, 1, millisecondsUntil(deadline));
        if (ready > 0) return true;
        if (ready == 0 && Clock::now() >= deadline) return false;
        if (ready < 0 && errno != EINTR) return false;
    }
}

/// The folder holding the socket is ours alone: a real folder (not a link), our owner, mode 0700.
bool ownFolder(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 0777) == 0700;
}

/// The process on the other end runs as this user.
bool ownPeer(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer &&
           peer.uid == ::getuid();
}

bool connectTo(int fd, const std::string& path, Clock::time_point deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
        if (errno == EINTR) continue;
        // No socket file, or nobody behind it: the app is not running.
        if (errno != EAGAIN || Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(connectRetry);
    }
}

bool sendAll(int fd, std::string_view bytes, Clock::time_point deadline)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && errno == EAGAIN) {
            if (!await(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> exchange(const std::string& path, std::string_view message,
                                    std::chrono::milliseconds sendWait, std::chrono::milliseconds replyWait)
{
    const auto start = Clock::now();
    if (!ownFolder(path)) return std::nullopt;
    Socket socket;
    if (socket.fd < 0 || !connectTo(socket.fd, path, start + sendWait) || !ownPeer(socket.fd) ||
        !sendAll(socket.fd, message, start + sendWait)) {
        return std::nullopt;
    }
    ::shutdown(socket.fd, SHUT_WR);

    const auto deadline = start + replyWait;
    std::string reply;
    char buffer[256];
    for (;;) {
        const ssize_t got = ::recv(socket.fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            reply.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            return reply;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN) {
            if (!await(socket.fd, POLLIN, deadline)) return std::nullopt;
        } else {
            // A reset is how the app closes a connection it did not read to the end: no reply.
            return errno == ECONNRESET ? std::optional<std::string>(reply) : std::nullopt;
        }
    }
}

}  // namespace skerrow::HookClient
