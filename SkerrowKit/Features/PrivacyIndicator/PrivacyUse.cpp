/*
 * Turns microphone and camera use into one island item and tracks changes to that use.
 * PrivacyUseState::update merges partial readings, and activity builds the item from the result.
 * The item's symbol string doubles as storage: activity writes the name of each device in use into
 * it, and flags searches for those names to recover the two states.
 */
#include "SkerrowKit/Features/PrivacyIndicator/PrivacyUse.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace skerrow {

bool PrivacyUse::micActive(bool deviceRunning, const std::optional<std::vector<std::int32_t>>& inputPIDs,
                           std::int32_t ownPID)
{
    if (!deviceRunning) return false;
    // An unreadable list counts as use by others, while an empty one yields false below.
    if (!inputPIDs) return true;
    return std::ranges::any_of(*inputPIDs, [ownPID](std::int32_t pid) { return pid != ownPID; });
}

std::optional<ActivityItem> PrivacyUse::activity(bool mic, bool camera, const std::vector<std::string>& apps)
{
    if (!mic && !camera) return std::nullopt;
    const std::string title = L(mic && camera ? "Câmera e microfone" : camera ? "Câmera" : "Microfone");
    std::string symbol;
    if (mic) symbol = micSymbol;
    if (camera) symbol += (symbol.empty() ? "" : ",") + std::string(cameraSymbol);
    std::string names;
    std::size_t named = 0;
    for (const std::string& app : apps) {
        if (app.empty()) continue;
        // The post-increment lets three names through and stops at the fourth; empty names were
        // skipped uncounted.
        if (named++ == namedApps) break;
        names += (names.empty() ? "" : ", ") + app;
    }
    std::optional<std::string> detail;
    if (!names.empty()) detail = L("em uso por %@", names);
    return ActivityItem(std::string(activityID), ActivityKind::privacy, title, detail, symbol,
                        camera ? ActivityTone::camera : ActivityTone::mic);
}

std::pair<bool, bool> PrivacyUse::flags(const ActivityItem& item)
{
    if (!item.symbol) return {false, false};
    return {item.symbol->find(micSymbol) != std::string::npos, item.symbol->find(cameraSymbol) != std::string::npos};
}

bool PrivacyUse::isEnabled(const std::optional<nlohmann::json>& stored)
{
    return stored && stored->is_boolean() ? stored->get<bool>() : true;
}

bool PrivacyUseState::update(std::optional<bool> mic, std::optional<bool> camera,
                             std::optional<std::vector<std::string>> apps)
{
    const PrivacyUseState before = *this;
    if (mic) this->mic = *mic;
    if (camera) this->camera = *camera;
    if (apps) this->apps = std::move(*apps);
    // Clearing before the comparison means names that arrive while the microphone is off do not
    // count as a change.
    if (!this->mic) this->apps.clear();
    return *this != before;
}

}  // namespace skerrow
