#include "SkerrowKit/Features/Notifications/AppBadge.h"

#include "SkerrowKit/Support/IdentifierSet.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <charconv>

namespace skerrow::AppBadge {

std::optional<std::string> parseLabel(std::string_view output)
{
    static constexpr std::string_view key = "\"StatusLabel\"";
    static constexpr std::string_view entry = "\"label\"=\"";
    for (const std::string& line : TextUnits::nonEmptyLines(output)) {
        const std::size_t keyAt = line.find(key);
        if (keyAt == std::string::npos) continue;
        const std::size_t entryAt = line.find(entry, keyAt + key.size());
        if (entryAt == std::string::npos) continue;
        const std::size_t open = entryAt + entry.size();
        const std::size_t close = line.find('"', open);
        if (close == std::string::npos) continue;
        std::string label = TextUnits::trimmedSpaces(std::string_view(line).substr(open, close - open));
        if (label.empty()) return std::nullopt;
        return label;
    }
    return std::nullopt;
}

std::optional<std::int64_t> count(std::string_view label)
{
    if (label.empty()) return std::nullopt;
    for (const char c : label) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), value);
    if (error != std::errc() || end != label.data() + label.size()) return std::nullopt;
    return value;
}

std::string spoken(std::string_view name, std::string_view label)
{
    const auto number = count(label);
    if (number == 1) return L("%@: 1 menção", name);
    if (number && *number >= 2) return L("%@: %ld menções", name, *number);
    return L("%@: mensagens não lidas", name);
}

bool isEnabled(const std::optional<nlohmann::json>& stored)
{
    return !stored || !stored->is_boolean() || stored->get<bool>();
}

std::optional<std::string> bundleID(const ActivityItem& item) { return item.symbol; }

std::optional<std::string> launcherLabel(std::optional<std::int64_t> count, std::optional<bool> countVisible)
{
    if (!count || !countVisible.value_or(false) || *count < 1) return std::nullopt;
    if (*count > countLimit) return std::string("•");
    return std::to_string(*count);
}

std::vector<std::string> watchedApps(const std::optional<std::string>& stored)
{
    const std::set<std::string> apps = IdentifierSet::decode(stored.value_or(defaultAppsText()));
    return {apps.begin(), apps.end()};
}

std::string defaultAppsText() { return IdentifierSet::encode({defaultApps.begin(), defaultApps.end()}); }

}  // namespace skerrow::AppBadge
