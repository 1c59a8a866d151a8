/*
 * Splits a URL by cutting off the fragment, the query, the scheme and the authority in that order;
 * what remains is the path. Each piece is checked against the characters its place allows before
 * it is stored, and the first bad one ends the parse with no result. The order matters, because
 * the same delimiter means different things in different parts. Escapes are checked for their form
 * but never decoded.
 */
#include "SkerrowKit/Support/URLComponents.h"

#include <charconv>

namespace skerrow {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelimiter(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }

/// Every character is unreserved, a sub-delimiter, one of `extra`, or part of a "%" escape of two hex digits.
bool allowed(std::string_view part, std::string_view extra)
{
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '%') {
            // Both digits must lie within the part: in "%4" the index 0 + 2 is not below the size
            // 2, so it is refused.
            if (i + 2 >= part.size()) return false;
            if (!isHex(part[i + 1]) || !isHex(part[i + 2])) return false;
            i += 2;
            continue;
        }
        if (!isUnreserved(c) && !isSubDelimiter(c) && extra.find(c) == std::string_view::npos) return false;
    }
    return true;
}

bool validScheme(std::string_view scheme)
{
    if (scheme.empty() || !isAlpha(scheme.front())) return false;
    for (char c : scheme) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

/// Host and port of an authority without its user part; false when either is malformed.
bool readHostAndPort(std::string_view hostPort, URLComponents& url)
{
    std::string_view host = hostPort;
    std::string_view port;
    bool hasPort = false;
    // An address in brackets holds colons of its own, so the port's colon is looked for only after
    // the "]".
    if (!hostPort.empty() && hostPort.front() == '[') {
        const auto close = hostPort.find(']');
        if (close == std::string_view::npos) return false;
        host = hostPort.substr(0, close + 1);
        const auto rest = hostPort.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            hasPort = true;
            port = rest.substr(1);
        }
        if (!allowed(host.substr(1, host.size() - 2), ":")) return false;
    } else {
        // The last colon starts the port. An earlier one stays in the host and is refused there:
        // "a:b:80" fails on "a:b".
        if (const auto colon = hostPort.rfind(':'); colon != std::string_view::npos) {
            host = hostPort.substr(0, colon);
            port = hostPort.substr(colon + 1);
            hasPort = true;
        }
        if (!allowed(host, "")) return false;
    }
    // An empty port, as in "host:", is accepted and leaves `port` unset.
    if (hasPort && !port.empty()) {
        int number = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        // from_chars takes a minus sign and stops quietly at the first non-digit, so both are
        // tested here: "-1" and "80x" fail, as does a number too large for an int.
        if (error != std::errc() || end != port.data() + port.size() || !isDigit(port.front())) return false;
        url.port = number;
    }
    url.host = std::string(host);
    return true;
}

bool readAuthority(std::string_view authority, URLComponents& url)
{
    std::string_view hostPort = authority;
    // The first "@" ends the user part; a second one falls into the host or port and is refused
    // there.
    if (const auto at = authority.find('@'); at != std::string_view::npos) {
        const auto userInfo = authority.substr(0, at);
        hostPort = authority.substr(at + 1);
        if (!allowed(userInfo, ":")) return false;
        // The first colon ends the user name, so a password may hold more of them. Without a
        // colon, substr up to npos takes everything as the user.
        const auto colon = userInfo.find(':');
        url.user = std::string(userInfo.substr(0, colon));
        if (colon != std::string_view::npos) url.password = std::string(userInfo.substr(colon + 1));
    }
    return readHostAndPort(hostPort, url);
}

}  // namespace

std::optional<URLComponents> URLComponents::parse(std::string_view text)
{
    URLComponents url;
    std::string_view rest = text;

    // Cut first, so that a "?" or ":" inside the fragment is not taken for a delimiter. A second
    // "#" fails the check.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        const auto fragment = rest.substr(hash + 1);
        if (!allowed(fragment, ":@/?")) return std::nullopt;
        url.fragment = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        const auto query = rest.substr(question + 1);
        if (!allowed(query, ":@/?")) return std::nullopt;
        url.query = std::string(query);
        rest = rest.substr(0, question);
    }
    // A scheme is the text before the first ":" when no "/" comes earlier.
    if (const auto colon = rest.find(':'); colon != std::string_view::npos && colon < rest.find('/')) {
        const auto scheme = rest.substr(0, colon);
        if (!validScheme(scheme)) return std::nullopt;
        url.scheme = std::string(scheme);
        rest = rest.substr(colon + 1);
    }
    if (rest.starts_with("//")) {
        rest = rest.substr(2);
        const auto slash = rest.find('/');
        if (!readAuthority(rest.substr(0, slash), url)) return std::nullopt;
        // The path keeps its leading "/"; with no slash after the authority it is empty.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    if (!allowed(rest, ":@/")) return std::nullopt;
    url.path = std::string(rest);
    return url;
}

}  // namespace skerrow
