#include "SkerrowKit/Features/Tray/TrayStore.h"

#include <algorithm>
#include <array>

namespace skerrow {
namespace {

int option(const std::optional<nlohmann::json>& stored, std::initializer_list<int> options, int fallback)
{
    if (!stored || !stored->is_number_integer()) return fallback;
    const auto value = stored->get<std::int64_t>();
    return std::find(options.begin(), options.end(), value) != options.end() ? static_cast<int>(value) : fallback;
}

}  // namespace

TraySettings::TraySettings(const std::optional<nlohmann::json>& keepOnQuit, const std::optional<nlohmann::json>& limit,
                           const std::optional<nlohmann::json>& maxAgeDays)
    : keepOnQuit(keepOnQuit && keepOnQuit->is_boolean() ? keepOnQuit->get<bool>() : true),
      limit(option(limit, {10, 30, 100}, 30)),
      maxAgeDays(option(maxAgeDays, {0, 1, 7, 30}, 0))
{
}

TrayStore::TrayStore(Clock now) : m_now(std::move(now)) {}

void TrayStore::add(const std::vector<std::string>&) {}

void TrayStore::prune(const TraySettings&) {}

std::vector<TrayEntry> TrayStore::entries() const
{
    std::vector<TrayEntry> out;
    for (const auto& item : items) out.push_back({item, item.path});
    return out;
}

std::vector<std::uint8_t> TrayStore::encoded() const { return {}; }

std::optional<std::vector<TrayItem>> TrayStore::decode(const std::vector<std::uint8_t>&) { return std::nullopt; }

}  // namespace skerrow
