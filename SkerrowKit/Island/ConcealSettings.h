#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace skerrow {

/// When the island keeps out of sight: out of screen captures, and while another application's full-screen
/// window covers its screen unless that application is allowed.
struct ConcealSettings {
    static constexpr std::string_view captureKey = "hideInCapture";
    static constexpr std::string_view fullscreenKey = "hideInFullscreen";
    /// Application identifiers joined by ",".
    static constexpr std::string_view allowedKey = "fullscreenAllowedApps";

    bool hideInCapture = false;
    bool hideInFullscreen = false;
    std::set<std::string> allowed;

    /// The settings as read from the preferences: an absent flag is off.
    static ConcealSettings fromStored(std::optional<bool> capture, std::optional<bool> fullscreen,
                                      std::optional<std::string_view> storedAllowed);

    /// Sorted identifiers joined by "," without spaces; also the stored form of other identifier sets.
    static std::string encode(const std::set<std::string>& identifiers);
    /// Splits at ",", trims spaces and tabs (line breaks stay), drops empty pieces.
    static std::set<std::string> decode(std::optional<std::string_view> stored);

    bool operator==(const ConcealSettings&) const = default;
};

}  // namespace skerrow
