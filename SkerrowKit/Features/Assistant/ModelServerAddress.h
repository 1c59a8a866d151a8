#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Where the assistant's model server listens, read from what the user wrote: "http://127.0.0.1:11434",
/// "localhost:8080", "https://host/base", or a Unix socket as "unix:/path" or a bare absolute path.
struct ModelServerAddress {
    enum class Kind { tcp, unixSocket };

    /// Ollama's own, on this computer.
    static constexpr std::string_view defaultText = "http://127.0.0.1:11434";

    Kind kind = Kind::tcp;
    bool tls = false;
    /// An IP literal (without brackets) or a host name, in lower case; "localhost" is kept as 127.0.0.1, so that
    /// no name lookup can send it elsewhere.
    std::string host;
    int port = 0;
    std::string socketPath;
    /// Put before every request's path: empty, or "/" and segments without a final "/". An OpenAI-style base
    /// ending in "/v1" loses it, since the requests name it themselves.
    std::string basePath;
    /// This computer itself: a loopback address or a Unix socket. Nothing else is accepted without asking.
    bool isLocal = false;

    /// Nothing for text that names no server: another scheme, a user, a query, a bad port, a relative socket.
    static std::optional<ModelServerAddress> parse(std::string_view text);

    /// The Host field of a request.
    std::string hostField() const;
    /// How messages name it: "127.0.0.1:11434", "[::1]:8080", or the socket's path.
    std::string display() const;

    bool operator==(const ModelServerAddress&) const = default;
};

}  // namespace skerrow
