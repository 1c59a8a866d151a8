/*
 * Drives one blocking stream connection over a Unix socket and checks the socket file's
 * permissions. The constructor either leaves a connected descriptor or -1, and the other steps
 * work on that descriptor until the destructor closes it. `exchange` chains the steps in the order
 * a request needs: connect, send, half-close, read to the end. `closedWithin` builds on
 * `readToEnd`, so it uses up whatever arrives, while `stillOpen` only peeks.
 */
#include "tests/support/RawSocket.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace skerrow::test {

RawSocket::RawSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address must keep one byte for the terminator: with a 108-byte `sun_path`, 107
    // characters fit and 108 leave the socket unconnected.
    if (path.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, path.data(), path.size());
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

RawSocket::~RawSocket()
{
    if (m_fd >= 0) ::close(m_fd);
}

bool RawSocket::send(std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; SIGPIPE would
        // otherwise end the test program. A short write loops on with the rest.
        const ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void RawSocket::halfClose() { ::shutdown(m_fd, SHUT_WR); }

std::optional<std::string> RawSocket::readToEnd(std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::string reply;
    char buffer[4096];
    for (;;) {
        using std::chrono::milliseconds;
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd watched{m_fd, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, so the deadline check above alone
        // decides when to give up.
        if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == ECONNRESET) return reply;
        if (got <= 0) return got == 0 ? std::optional<std::string>(reply) : std::nullopt;
        reply.append(buffer, static_cast<std::size_t>(got));
    }
}

bool RawSocket::closedWithin(std::chrono::milliseconds wait)
{
    const auto reply = readToEnd(wait);
    // An empty reply means a close with no bytes sent; a server that answered and then closed
    // gives false, as does a timeout.
    return reply && reply->empty();
}

bool RawSocket::stillOpen() const
{
    pollfd watched{m_fd, POLLIN, 0};
    // Nothing pending means no close has arrived. Otherwise the peek tells waiting bytes (above 0,
    // still open) from the end of the stream (0) or an error.
    if (::poll(&watched, 1, 0) == 0) return true;
    char byte = 0;
    return ::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

std::optional<std::string> RawSocket::exchange(const std::string& path, std::string_view message,
                                               std::chrono::milliseconds wait)
{
    RawSocket socket(path);
    if (!socket.connected() || !socket.send(message)) return std::nullopt;
    // Ends the message for a server that reads until end of file, while the reply can still come
    // back.
    socket.halfClose();
    return socket.readToEnd(wait);
}

void expectOwnerOnlySocket(const std::string& path)
{
    struct stat file {};
    ASSERT_EQ(::stat(path.c_str(), &file), 0) << path;
    EXPECT_TRUE(S_ISSOCK(file.st_mode));
    EXPECT_EQ(file.st_mode & 07777, 0600u);
    struct stat folder {};
    ASSERT_EQ(::stat(std::filesystem::path(path).parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
}

}  // namespace skerrow::test
