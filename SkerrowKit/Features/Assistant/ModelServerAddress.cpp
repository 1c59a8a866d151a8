#include "SkerrowKit/Features/Assistant/ModelServerAddress.h"

#include "SkerrowKit/Support/TextUnits.h"
#include "SkerrowKit/Support/URLComponents.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace skerrow {
namespace {

/// The longest path a Unix socket address holds, its final zero left out.
constexpr std::size_t maxSocketPath = 107;

bool isLoopbackV4(const std::string& host)
{
    std::array<std::uint8_t, 4> bytes{};
    return inet_pton(AF_INET, host.c_str(), bytes.data()) == 1 && bytes[0] == 127;
}

/// "::1", in any of its spellings, and IPv4 loopback addresses mapped into IPv6.
bool isLoopbackV6(const std::string& host)
{
    std::array<std::uint8_t, 16> bytes{};
    if (inet_pton(AF_INET6, host.c_str(), bytes.data()) != 1) return false;
    const bool zeroes = std::all_of(bytes.begin(), bytes.begin() + 10, [](std::uint8_t b) { return b == 0; });
    if (zeroes && bytes[10] == 0 && bytes[11] == 0 && bytes[12] == 0 && bytes[13] == 0 && bytes[14] == 0) {
        return bytes[15] == 1;
    }
    return zeroes && bytes[10] == 0xff && bytes[11] == 0xff && bytes[12] == 127;
}

std::optional<ModelServerAddress> socketAddress(std::string_view path)
{
    // The path must be absolute and fit the address structure. A zero byte is refused because it
    // would end the path early once read as a C string.
    if (!path.starts_with('/') || path.size() > maxSocketPath || path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    ModelServerAddress address;
    address.kind = ModelServerAddress::Kind::unixSocket;
    address.socketPath = std::string(path);
    address.isLocal = true;
    return address;
}

std::string basePathOf(std::string_view path)
{
    while (path.ends_with('/')) path.remove_suffix(1);
    // "/base/v1/" becomes "/base/v1", then "/base". The slashes are trimmed again afterwards
    // because "/base//v1" leaves "/base/".
    if (path.ends_with("/v1")) path.remove_suffix(3);
    while (path.ends_with('/')) path.remove_suffix(1);
    return std::string(path);
}

}  // namespace

std::optional<ModelServerAddress> ModelServerAddress::parse(std::string_view written)
{
    const std::string text = TextUnits::trimmed(written);
    std::string_view rest = text;
    if (rest.empty()) return std::nullopt;
    if (rest.starts_with("unix:")) {
        rest.remove_prefix(5);
        if (rest.starts_with("//")) rest.remove_prefix(2);
        return socketAddress(rest);
    }
    if (rest.starts_with('/')) return socketAddress(rest);

    // Without a scheme in front, the "localhost" of "localhost:8080" would stand where a URL has
    // its scheme.
    const std::string withScheme = rest.find("://") == std::string_view::npos ? "http://" + text : text;
    const auto url = URLComponents::parse(withScheme);
    if (!url || !url->scheme || !url->host || url->host->empty() || url->user || url->query || url->fragment) {
        return std::nullopt;
    }
    const std::string scheme = TextUnits::lowercased(*url->scheme);
    if (scheme != "http" && scheme != "https") return std::nullopt;
    std::string host = TextUnits::lowercased(*url->host);
    if (host.find('%') != std::string::npos) return std::nullopt;
    // The brackets of an IPv6 literal go, since inet_pton wants the bare address; hostField puts
    // them back.
    if (host.front() == '[') host = host.substr(1, host.size() - 2);
    if (host.empty()) return std::nullopt;
    const int port = url->port.value_or(scheme == "https" ? 443 : 80);
    if (port < 1 || port > 65535) return std::nullopt;

    ModelServerAddress address;
    address.tls = scheme == "https";
    address.host = host == "localhost" ? "127.0.0.1" : host;
    address.port = port;
    address.basePath = basePathOf(url->path);
    // Must follow the replacement of "localhost", which inet_pton does not know. Any other host
    // name counts as remote, wherever it may resolve.
    address.isLocal = isLoopbackV4(address.host) || isLoopbackV6(address.host);
    return address;
}

std::string ModelServerAddress::hostField() const
{
    if (kind == Kind::unixSocket) return "localhost";
    // Among hosts, only an IPv6 literal holds a colon; without brackets its end would run into the
    // port.
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string ModelServerAddress::display() const { return kind == Kind::unixSocket ? socketPath : hostField(); }

}  // namespace skerrow
