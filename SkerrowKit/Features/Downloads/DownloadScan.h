#pragma once

#include "SkerrowKit/Features/Downloads/DownloadSnapshot.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// One look at the downloads folder: the downloads still being written and the newest file that arrived.
namespace DownloadScan {

/// Extensions (compared lower-cased) of files still being downloaded.
inline constexpr std::array<std::string_view, 4> temporaryExtensions = {"download", "crdownload", "part", "partial"};
/// A temporary entry not changed for this long is no longer shown as running.
inline constexpr TimeInterval staleAfter = 120;
/// A finished file created longer ago than this is no longer shown as ready.
inline constexpr TimeInterval recentAfter = 600;
/// The bundle property list holds a few numbers; anything longer is not one.
inline constexpr std::size_t bundleInfoLimit = 1 << 20;

/// One entry of the folder as the file system describes it.
struct Entry {
    std::string name;
    std::string path;
    bool isDirectory = false;
    std::int64_t bytes = 0;
    std::optional<Date> modified;
    std::optional<Date> created;
    /// For a temporary directory: when its "Info.plist" changed, and for a ".download" one its bytes.
    std::optional<Date> infoModified;
    std::optional<std::vector<std::uint8_t>> info;

    bool operator==(const Entry&) const = default;
};

struct BundleProgress {
    std::int64_t bytes = 0;
    std::optional<std::int64_t> expected;

    bool operator==(const BundleProgress&) const = default;
};

/// The text after the last dot of the name; none for a name without one or that starts with its only dot.
std::string pathExtension(std::string_view name);
bool isTemporary(std::string_view name);
bool isHidden(std::string_view name);
/// The name without its last extension, or as it is when that would leave nothing.
std::string finalName(std::string_view name);
/// "report.pdf" for "report.pdf.crdownload"; "Baixando…" for the browser's "Unconfirmed …" names.
std::string displayName(std::string_view temporaryName);
/// The byte counts of a download bundle's property list; none when it is not a dictionary.
std::optional<BundleProgress> safariProgress(std::span<const std::uint8_t> plist);

/// The snapshot of the entries, in listing order. A file named as a download in `finishing` (one this watch saw
/// running) counts as arrived at its arrival time, whenever it was created: a renamed temporary file keeps the
/// creation of the download's start.
DownloadSnapshot snapshot(const std::vector<Entry>& entries, Date now, const std::set<std::string>& finishing = {});

/// The direct entries of the folder, hidden ones left out; none when it cannot be listed. Blocks on the file
/// system: call it off the main thread.
std::optional<std::vector<Entry>> list(const std::string& folder);

/// `snapshot` of `list`; the empty snapshot for a folder that cannot be listed.
DownloadSnapshot scan(const std::string& folder, Date now, const std::set<std::string>& finishing = {});

}  // namespace DownloadScan
}  // namespace skerrow
