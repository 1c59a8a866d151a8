#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow::test {

/// A bare Unix-socket client for the hook servers: every step by hand, so tests can stall, cut short or
/// overfill a message.
class RawSocket {
public:
    /// Connects at once; `connected()` tells whether it worked.
    explicit RawSocket(const std::string& path);
    ~RawSocket();
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool connected() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    /// Writes all bytes; false when the server closed first.
    bool send(std::string_view bytes);
    void halfClose();
    /// Everything until the server closes (a reset counts as a close); nothing when it stays open that long.
    std::optional<std::string> readToEnd(std::chrono::milliseconds wait = std::chrono::milliseconds(5000));
    /// Whether the server closed the connection within `wait`, without reading anything from it.
    bool closedWithin(std::chrono::milliseconds wait);
    /// Whether the server keeps the connection open at this moment; reads nothing.
    bool stillOpen() const;

    /// Connects, writes the message, half-closes and reads the reply.
    static std::optional<std::string> exchange(const std::string& path, std::string_view message,
                                               std::chrono::milliseconds wait = std::chrono::milliseconds(5000));

private:
    int m_fd = -1;
};

/// Checks that `path` is a socket of mode 0600 in a folder of mode 0700.
void expectOwnerOnlySocket(const std::string& path);

}  // namespace skerrow::test
