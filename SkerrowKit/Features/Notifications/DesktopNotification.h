#pragma once

#include "SkerrowKit/Features/Notifications/MirroredNotification.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// A notification another program sent to the desktop's notification server, as the bus carried it. Every
/// field comes from that program and is untrusted.
struct DesktopNotification {
    std::string appName{};
    /// The "desktop-entry" hint, when the program gave one.
    std::string desktopEntry{};
    std::string summary{};
    std::string body{};

    /// Longest title and body kept, in bytes, before any other work.
    static constexpr std::size_t textLimit = 4096;

    /// Markup tags dropped and the five entities read, controls (but line ends) and direction overrides
    /// removed, cut to `textLimit`: the text as the card draws it.
    static std::string plainText(std::string_view text);

    /// The notification as the mirror handles it. Its application is whichever of the desktop entry and the
    /// name is in `allowed` (any letter case), else the name; nothing without either.
    std::optional<MirroredNotification> mirrored(std::int64_t recID, Date date,
                                                 const std::vector<std::string>& allowed) const;

    bool operator==(const DesktopNotification&) const = default;
};

}  // namespace skerrow
