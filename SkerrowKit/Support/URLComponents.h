#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The parts of a URL, read by the generic syntax of RFC 3986. Parts keep their percent escapes as written.
struct URLComponents {
    std::optional<std::string> scheme;
    std::optional<std::string> user;
    std::optional<std::string> password;
    /// As written: not lower-cased, an IP literal with its brackets.
    std::optional<std::string> host;
    std::optional<int> port;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    /// Nothing for text that is no URL: a character outside the syntax (a space, a non-ASCII byte, a broken
    /// escape), a bad scheme or port, or a part in the wrong place.
    static std::optional<URLComponents> parse(std::string_view text);

    bool operator==(const URLComponents&) const = default;
};

}  // namespace skerrow
