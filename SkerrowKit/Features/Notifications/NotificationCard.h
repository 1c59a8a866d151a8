#pragma once

#include <string>

namespace skerrow {

/// The larger card of a mirrored notification, drawn under the closed island.
struct NotificationCard {
    std::string header;
    std::string body;

    bool operator==(const NotificationCard&) const = default;
};

}  // namespace skerrow
