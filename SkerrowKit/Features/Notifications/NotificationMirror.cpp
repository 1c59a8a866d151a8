#include "SkerrowKit/Features/Notifications/NotificationMirror.h"

#include <algorithm>

namespace skerrow::NotificationMirror {

std::vector<std::string> allowedApps(const std::optional<nlohmann::json>& stored)
{
    std::vector<std::string> apps;
    if (!stored || !stored->is_array()) {
        for (const auto& [app, name] : choices) apps.emplace_back(app);
        return apps;
    }
    for (const nlohmann::json& item : *stored) {
        if (item.is_string()) apps.push_back(item.get<std::string>());
    }
    return apps;
}

std::vector<std::string> switched(std::vector<std::string> apps, std::string_view app, bool on)
{
    apps.erase(std::remove(apps.begin(), apps.end(), app), apps.end());
    if (on) apps.emplace_back(app);
    return apps;
}

}  // namespace skerrow::NotificationMirror
