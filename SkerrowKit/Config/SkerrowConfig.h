#pragma once

#include "SkerrowKit/Config/ConfigError.h"
#include "SkerrowKit/Features/Home/HomeWidget.h"
#include "SkerrowKit/Features/Usage/UsageGlanceSettings.h"
#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/Island/OpenTabPreference.h"
#include "SkerrowKit/Support/Date.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace skerrow {

class Preferences;
struct UserFolders;

/// The configuration file "config.json": the appearance and layout the user may keep in a file of their own,
/// in step with the preferences. Reading and converting are pure; the file operations below serialise every
/// write and undo, across threads and processes, on a lock file beside the file.
struct SkerrowConfig {
    static constexpr int version = 1;
    static constexpr std::string_view fileName = "config.json";
    /// "version" and the eleven fields, in file order.
    static constexpr std::array<std::string_view, 12> validKeys = {
        "version",      "openTab",      "tabOrder",    "hiddenTabs",   "homeWidgets", "usageStyle",
        "usageDisplay", "usageWindows", "usageSource", "usageRenewal", "usageColor",  "usageAlert",
    };

    OpenTabPreference openTab = OpenTabPreference::home;
    std::vector<IslandTab> tabOrder{IslandTabs::allCases.begin(), IslandTabs::allCases.end()};
    std::vector<IslandTab> hiddenTabs;
    std::vector<HomeWidget> homeWidgets;
    UsageGlanceSettings usageGlance;

    /// The defaults.
    SkerrowConfig();
    /// The configuration the preferences describe; never fails, anything unreadable gives its default.
    explicit SkerrowConfig(const Preferences& defaults);

    /// The strict reading of the file's bytes; the first fault throws its `ConfigError`.
    static SkerrowConfig parse(std::string_view bytes);
    /// The file at `url` (symbolic links followed); the defaults when there is none. Throws `ConfigError`.
    static SkerrowConfig load(const std::string& url);

    /// The file form: "version" 1, raw names as texts, the three lists as arrays.
    nlohmann::json jsonObject() const;
    /// `jsonObject()` pretty-printed with sorted keys: the bytes the file receives.
    std::string encoded() const;
    /// The eleven preference keys and texts that carry this configuration into the preferences.
    std::map<std::string, std::string> userDefaultsValues() const;

    /// A copy with the one field under `key` set from a command-line value and the whole validated again.
    SkerrowConfig setting(std::string_view key, std::string_view value) const;

    /// The schema shown by the configuration command.
    static std::string describe();
    /// The valid values of a field joined by ", "; empty for an unknown key.
    static std::string validList(std::string_view key);
    /// The first top-level key written twice in the raw bytes, however spelt (escapes are decoded), if any.
    static std::optional<std::string> duplicateTopLevelKey(std::string_view bytes);

    // The file, its lock, backups and undo. Messages of their own are `ConfigError`s; failures of the file
    // system are `ConfigFileFailure`s that say what failed and why.

    /// "config.json" in the application's data folder.
    static std::string defaultURL(const UserFolders& home);
    /// The location with its chain of symbolic links followed, also to a target that does not exist yet: the
    /// lock, the backups and the temporary file lie beside that file, and it is the one replaced.
    static std::string resolved(const std::string& url);

    /// Holds the exclusive lock of the file's lock file while it lives: "<name>.lock" beside the file (links
    /// followed), created 0600 and never removed. Waits as long as another holder keeps it. A lock file that is a
    /// symbolic link, not a plain file or not owned by `owner` is refused.
    class Lock {
    public:
        explicit Lock(const std::string& url, uid_t owner);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        int m_fd = -1;
    };

    /// Runs `body` while holding the lock and passes on its result or its exception.
    template <typename Body>
    static auto withLock(const std::string& url, Body&& body, uid_t owner = currentUser())
    {
        const Lock lock(url, owner);
        return body();
    }
    static uid_t currentUser();

    /// Writes `config` with a backup of the previous file, for a caller that holds the lock: the backup (ten
    /// newest kept), then the new content swapped in whole with the old file's permission bits (0600 for a new
    /// file). A failure leaves the file as it was; a backup already made stays.
    static void writeUnlocked(const SkerrowConfig& config, const std::string& url, Date now);
    static void write(const SkerrowConfig& config, const std::string& url, Date now);
    /// Validates `bytes` before taking the lock (a fault touches nothing), then writes the configuration they
    /// describe, in its own form, and returns it.
    static SkerrowConfig write(std::string_view bytes, const std::string& url, Date now);
    /// Puts the newest backup back in place of the file and removes it, for a caller that holds the lock; each
    /// call goes one backup further back. Does not validate the restored bytes.
    static void undoUnlocked(const std::string& url);
    static void undo(const std::string& url);
    /// Whether the file has at least one backup; never fails.
    static bool hasBackup(const std::string& url);
    /// The names of the file's backups in the folder, sorted oldest first.
    static std::vector<std::string> backups(const std::string& url);

    bool operator==(const SkerrowConfig&) const = default;
};

}  // namespace skerrow
