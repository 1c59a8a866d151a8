#pragma once

#include "SkerrowKit/Support/Date.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// One file on the shelf.
struct TrayItem {
    std::string id;
    std::string path;
    Date added;

    bool operator==(const TrayItem&) const = default;
};

/// A shelf item with its file as found now; no path when the file is gone.
struct TrayEntry {
    TrayItem item;
    std::optional<std::string> url;

    bool operator==(const TrayEntry&) const = default;
};

/// The tray's limits and whether it survives a quit.
struct TraySettings {
    static constexpr std::string_view keepOnQuitKey = "trayKeepOnQuit";
    static constexpr std::string_view limitKey = "trayLimit";
    static constexpr std::string_view maxAgeDaysKey = "trayMaxAgeDays";

    bool keepOnQuit = true;
    int limit = 30;
    /// 0: items never age out.
    int maxAgeDays = 0;

    /// The raw stored values; a missing or unrecognised one gives its default.
    TraySettings(const std::optional<nlohmann::json>& keepOnQuit, const std::optional<nlohmann::json>& limit,
                 const std::optional<nlohmann::json>& maxAgeDays);

    bool operator==(const TraySettings&) const = default;
};

/// The file shelf. Keeps no files of its own yet: adding, pruning and the stored form arrive with the tray.
class TrayStore {
public:
    using Clock = std::function<Date()>;

    explicit TrayStore(Clock now);

    /// Newest first.
    std::vector<TrayItem> items;
    std::function<void()> onChange;

    void add(const std::vector<std::string>& urls);
    void prune(const TraySettings& settings);
    std::vector<TrayEntry> entries() const;
    std::vector<std::uint8_t> encoded() const;
    static std::optional<std::vector<TrayItem>> decode(const std::vector<std::uint8_t>& data);

private:
    Clock m_now;
};

}  // namespace skerrow
