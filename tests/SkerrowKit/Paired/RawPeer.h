/*
 * Gives tests a bare TCP peer and a loopback listener, so they can send frames that a proper
 * client or host would not. A frame is a four-byte big-endian length followed by the payload.
 * RawListener takes a port chosen by the kernel and hands out accepted connections as RawPeer
 * objects, each of which owns its descriptor. Reads and accepts wait in poll first, so a silent
 * peer ends in a timeout and not in a hung test.
 */
#pragma once

#include "SkerrowKit/Paired/Bytes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace skerrow::test {

/// A blocking socket that speaks raw frames, for peers that misbehave on purpose.
class RawPeer {
public:
    explicit RawPeer(int fd) : m_fd(fd) {}
    // Leaves -1 behind so that only the new object closes the descriptor. Declaring this move also
    // removes copying.
    RawPeer(RawPeer&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    ~RawPeer()
    {
        if (m_fd >= 0) ::close(m_fd);
    }

    /// Connected to 127.0.0.1 (or `to`) on the port, optionally from a given source address.
    static RawPeer connect(std::uint16_t port, const char* to = "127.0.0.1", const char* from = nullptr)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Must come before connect, which would otherwise pick the source address itself. The port
        // stays zero, so the kernel chooses one.
        if (from) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            inet_pton(AF_INET, from, &local.sin_addr);
            ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        inet_pton(AF_INET, to, &a.sin_addr);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return RawPeer(fd);
    }

    void sendRaw(const Bytes& bytes)
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; SIGPIPE would end the
        // whole test process.
        [[maybe_unused]] auto n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    void sendFrame(const Bytes& payload)
    {
        const auto n = static_cast<std::uint32_t>(payload.size());
        // Highest byte first: a payload of 300 bytes gets the header 0, 0, 1, 44.
        Bytes out{std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)};
        out.insert(out.end(), payload.begin(), payload.end());
        sendRaw(out);
    }

    /// The next frame, or nothing when the peer closes or nothing comes within the time.
    std::optional<Bytes> readFrame(double seconds = 5)
    {
        Bytes header;
        // Header and payload each get the full time, so a call can last twice the given seconds. A
        // length of zero gives an empty payload, which is not the same as nothing.
        if (!readExactly(header, 4, seconds)) return std::nullopt;
        // Widened before the shift, because a byte of 128 or more moved up by 24 would reach the
        // sign bit of an int.
        const std::size_t n = (std::size_t(header[0]) << 24) | (std::size_t(header[1]) << 16) |
                              (std::size_t(header[2]) << 8) | header[3];
        Bytes payload;
        if (!readExactly(payload, n, seconds)) return std::nullopt;
        return payload;
    }

    /// Whether the peer closed (end of stream or reset) within the time, with nothing more to read.
    bool closedWithin(double seconds = 5, bool* sentSomething = nullptr)
    {
        // One deadline for the whole loop, so a peer that keeps sending cannot extend the wait.
        // What it sends is read and dropped; sentSomething is only ever set to true, so the caller
        // must start it at false.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            std::uint8_t byte[256];
            const auto n = ::recv(m_fd, byte, sizeof byte, 0);
            // Zero is the end of the stream, a negative value an error such as a reset.
            if (n <= 0) return true;
            if (sentSomething) *sentSomething = true;
        }
    }

    int fd() const { return m_fd; }

private:
    bool readExactly(Bytes& out, std::size_t n, double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (out.size() < n) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            std::uint8_t buffer[4096];
            // Asks for no more than is still missing, so the start of the next frame stays in the
            // socket for the next call.
            const auto got = ::recv(m_fd, buffer, std::min(sizeof buffer, n - out.size()), 0);
            if (got <= 0) return false;
            out.insert(out.end(), buffer, buffer + got);
        }
        return true;
    }
    int m_fd;
};

/// A listening socket on 127.0.0.1 for a fake host.
class RawListener {
public:
    RawListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_fd, 4);
        socklen_t length = sizeof a;
        // The bind left the port at zero; this reads back the one the kernel assigned.
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &length);
        m_port = ntohs(a.sin_port);
    }
    ~RawListener() { ::close(m_fd); }
    std::uint16_t port() const { return m_port; }
    std::optional<RawPeer> accept(double seconds = 5)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0) return std::nullopt;
        return RawPeer(::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC));
    }

private:
    int m_fd;
    std::uint16_t m_port = 0;
};

}  // namespace skerrow::test
