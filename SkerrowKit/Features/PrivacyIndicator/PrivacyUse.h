#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace skerrow {

/// The camera and microphone in use by other programs, as the closed island shows it.
namespace PrivacyUse {

inline constexpr std::string_view enabledKey = "module.privacyIndicator";
inline constexpr std::string_view activityID = "privacy";
inline constexpr std::string_view micSymbol = "mic.fill";
inline constexpr std::string_view cameraSymbol = "video.fill";
/// Most application names the item's detail lists.
inline constexpr std::size_t namedApps = 3;

/// Whether another program records: a running input counts unless the recorders could be read and are all this
/// program (or none).
bool micActive(bool deviceRunning, const std::optional<std::vector<std::int32_t>>& inputPIDs, std::int32_t ownPID);
/// A camera runs, and not for this program's own mirror.
constexpr bool cameraActive(bool deviceRunning, bool ownMirrorRunning) { return deviceRunning && !ownMirrorRunning; }
/// The item for the state; none when neither is in use.
std::optional<ActivityItem> activity(bool mic, bool camera, const std::vector<std::string>& apps);
/// (mic, camera) read back from an item's symbol.
std::pair<bool, bool> flags(const ActivityItem& item);
/// The stored switch: a truth value as it is, anything else on.
bool isEnabled(const std::optional<nlohmann::json>& stored);

}  // namespace PrivacyUse

/// What the indicator shows now.
struct PrivacyUseState {
    bool mic = false;
    bool camera = false;
    /// The applications recording, in order of discovery, without repeats; empty while `mic` is off.
    std::vector<std::string> apps;

    /// Takes what is given; returns whether anything changed.
    bool update(std::optional<bool> mic, std::optional<bool> camera, std::optional<std::vector<std::string>> apps);
    std::optional<ActivityItem> activity() const { return PrivacyUse::activity(mic, camera, apps); }

    bool operator==(const PrivacyUseState&) const = default;
};

}  // namespace skerrow
