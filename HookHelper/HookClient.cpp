#include "HookHelper/HookClient.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace skerrow::HookClient {
namespace {

using Clock = std::chrono::steady_clock;

/// A full listen backlog makes a connect wait; the app serves one connection at a time, a few seconds each at worst.
constexpr std::chrono::milliseconds connectWait{3000};
constexpr std::chrono::milliseconds connectRetry{5};
/// The app reads a message within two seconds once it takes the connection; waiting in its backlog comes first.
constexpr std::chrono::milliseconds sendWait{10000};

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
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

/// Waits for the events; false at the deadline or on an error.
bool await(int fd, short events, std::optional<Clock::time_point> deadline)
{
    for (;;) {
        pollfd watched{fd, events, 0};
        const int ready = ::poll(&watched, 1, deadline ? millisecondsUntil(*deadline) : -1);
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

bool connectTo(int fd, const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    const auto deadline = Clock::now() + connectWait;
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
        if (errno == EINTR) continue;
        // No socket file, or nobody behind it: the app is not running.
        if (errno != EAGAIN || Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(connectRetry);
    }
}

bool sendAll(int fd, std::string_view bytes)
{
    const auto deadline = Clock::now() + sendWait;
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
                                    std::optional<std::chrono::milliseconds> replyWait)
{
    Socket socket;
    if (socket.fd < 0 || !connectTo(socket.fd, path) || !sendAll(socket.fd, message)) return std::nullopt;
    ::shutdown(socket.fd, SHUT_WR);

    std::optional<Clock::time_point> deadline;
    if (replyWait) deadline = Clock::now() + *replyWait;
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
