#pragma once

#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/FileKind.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

using Bookmark = std::vector<std::uint8_t>;

/// One file on the shelf: a reference to it, never a copy.
struct TrayItem {
    /// Upper-case UUID text, made when the item is added.
    std::string id;
    /// The file's last path component, renewed whenever the file is found under another name.
    std::string name;
    Bookmark bookmark;
    Date addedAt;

    bool operator==(const TrayItem&) const = default;
};

/// A bookmark resolved: where the file is now, and whether the bookmark should be made again.
struct ResolvedFile {
    std::string path;
    bool isStale = false;
    /// What the path is, as the file system says: a name never tells a folder or a link.
    FileKind kind = FileKind::file;
    /// Where a link points, as the link reads; empty for anything else.
    std::string linkTarget;
};

/// Makes and resolves file bookmarks.
class FileReferencing {
public:
    virtual ~FileReferencing() = default;
    /// Nothing when no bookmark can be made for the file.
    virtual std::optional<Bookmark> bookmark(const std::string& path) = 0;
    /// Nothing for a file that is gone or lies in a trash.
    virtual std::optional<ResolvedFile> resolve(const Bookmark& bookmark) = 0;
};

/// A shelf item with its file as found now; no path when the file is missing.
struct TrayEntry {
    TrayItem item;
    std::optional<std::string> url;
    FileKind kind = FileKind::file;
    /// Where a link points; empty for anything else.
    std::string linkTarget;

    const std::string& id() const { return item.id; }
    bool isMissing() const { return !url.has_value(); }
    std::string displayName() const;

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

    TraySettings() = default;
    /// The raw stored values; a missing or unrecognised one gives its default.
    TraySettings(const std::optional<nlohmann::json>& keepOnQuit, const std::optional<nlohmann::json>& limit,
                 const std::optional<nlohmann::json>& maxAgeDays);

    /// The header's count: "1 item", "3 itens", with the locale's digit grouping.
    static std::string itemsLabel(long long count, const std::string& locale);
    /// "Nunca", "1 dia", "7 dias".
    static std::string maxAgeTitle(int days);

    bool operator==(const TraySettings&) const = default;
};

/// The file shelf: adds without duplicates, prunes by age and count, and follows renamed and missing files.
/// Main thread only; every disk question goes through `files`.
class TrayStore {
public:
    using Clock = std::function<Date()>;
    static constexpr int fileVersion = 1;

    TrayStore(FileReferencing& files, Clock now);

    /// Newest first.
    const std::vector<TrayItem>& items() const { return m_items; }
    std::function<void()> onChange;

    /// The files not in the tray yet, the last given first in the tray; answers what it added, in the given order.
    std::vector<TrayItem> add(const std::vector<std::string>& paths);
    void remove(const std::string& id);
    void removeAll();
    /// Age first, then count; true when items went.
    bool prune(const TraySettings& settings);
    /// Every item resolved; renewed bookmarks and names are stored.
    std::vector<TrayEntry> entries();
    /// Replaces the items; tells nobody.
    void load(std::vector<TrayItem> items) { m_items = std::move(items); }
    std::string encoded() const;
    /// An empty list for anything that is not a version 1 tray file.
    static std::vector<TrayItem> decode(const std::optional<std::string_view>& data);
    /// The items of a version 1 tray file; nothing for anything else.
    static std::optional<std::vector<TrayItem>> read(std::string_view data);
    /// A path through a ".Trash" folder.
    static bool isInTrash(std::string_view path);

private:
    FileReferencing& m_files;
    Clock m_now;
    std::vector<TrayItem> m_items;
};

}  // namespace skerrow
