#pragma once

#include <string>

namespace skerrow {

/// The larger card of a mirrored notification, drawn under the closed island.
struct NotificationCard {
    std::string header;
    std::string body;

    /// The body lines the card reserves, 0 to 2: none for an empty body, one for a voice message, else the
    /// lines at 42 characters each.
    int bodyLines() const;

    bool operator==(const NotificationCard&) const = default;
};

}  // namespace skerrow
