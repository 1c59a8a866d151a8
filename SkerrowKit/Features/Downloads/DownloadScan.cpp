/*
 * Turns a downloads folder into a snapshot of running downloads and the newest arrival. Listing
 * does the file system work and records plain entries, reading the property list inside a
 * temporary bundle on the way; the snapshot is then worked out from those entries and the given
 * time alone. A name's last extension decides whether an entry is still being written, and the
 * same name without it links a temporary entry to its final file.
 */
#include "SkerrowKit/Features/Downloads/DownloadScan.h"

#include "SkerrowKit/Support/FolderEntries.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PlistLibrary.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow::DownloadScan {
namespace {

constexpr std::string_view unconfirmedPrefix = "Unconfirmed ";

// Changes ASCII letters only, so the bytes of UTF-8 names stay intact whatever the process locale.
std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// Joins both parts into fractional seconds: 5 s and 500,000,000 ns give 5.5.
Date dateOf(const statx_timestamp& stamp)
{
    return Date{static_cast<double>(stamp.tv_sec) + static_cast<double>(stamp.tv_nsec) / 1e9};
}

// Owns one file descriptor and closes it at the end of the scope, which covers the early returns.
// A copy would close the same number twice, so keep it in place.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

// Accepts both integer and real nodes; a missing key or another node type gives nothing.
std::optional<std::int64_t> integerIn(plist_t dictionary, const char* key)
{
    const PlistLibrary& plist = PlistLibrary::get();
    plist_t node = plist.dict_get_item(dictionary, key);
    if (!node) return std::nullopt;
    switch (plist.get_node_type(node)) {
    case PLIST_UINT: {
        std::uint64_t value = 0;
        plist.get_uint_val(node, &value);
        // The node keeps the integer's 64 bits whatever its sign.
        return static_cast<std::int64_t>(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist.get_real_val(node, &value);
        // Converting a double outside the 64-bit range is undefined, and the bounds lie just
        // inside it. Written as a negation, the test also turns away NaN.
        if (!(value > -9.2e18 && value < 9.2e18)) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    default: return std::nullopt;
    }
}

/// The bundle's "Info.plist": when it changed and, when asked, its bytes.
void readBundleInfo(int folder, Entry& entry, bool wantBytes)
{
    // Opened relative to the folder's descriptor. O_NOFOLLOW refuses a link in place of the file,
    // and O_NONBLOCK keeps a named pipe from stalling the open before the regular-file check
    // below.
    Descriptor info{
        ::openat(folder, (entry.name + "/Info.plist").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
    if (info.fd < 0) return;
    struct stat status {};
    if (::fstat(info.fd, &status) != 0 || !S_ISREG(status.st_mode)) return;
    // Set before the size check, so a list too long to read still tells when the bundle last
    // changed.
    entry.infoModified = FolderEntries::modified(status);
    if (!wantBytes || static_cast<std::uint64_t>(status.st_size) > bundleInfoLimit) return;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    // A read may return fewer bytes than asked or be interrupted by a signal, so it repeats. If
    // the file shrank meanwhile or a read fails, the buffer is cut to what arrived.
    while (filled < bytes.size()) {
        const ssize_t got = ::read(info.fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    entry.info = std::move(bytes);
}

}  // namespace

// "archive.tar.gz" gives "gz", while ".profile" and "name." both give an empty text.
std::string pathExtension(std::string_view name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return std::string(name.substr(dot + 1));
}

bool isTemporary(std::string_view name)
{
    const std::string extension = lowered(pathExtension(name));
    return std::find(temporaryExtensions.begin(), temporaryExtensions.end(), extension) != temporaryExtensions.end();
}

bool isHidden(std::string_view name) { return name.starts_with('.'); }

// Only one extension goes: "report.pdf.part" becomes "report.pdf". The snapshot relies on this to
// find the final file a temporary one belongs to.
std::string finalName(std::string_view name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(name);
    return std::string(name.substr(0, dot));
}

std::string displayName(std::string_view temporaryName)
{
    std::string name = finalName(temporaryName);
    if (name.starts_with(unconfirmedPrefix)) return L("Baixando…");
    return name;
}

std::optional<BundleProgress> safariProgress(std::span<const std::uint8_t> plist)
{
    // The limit also keeps the size within the 32 bits that the parser call takes.
    if (plist.empty() || plist.size() > bundleInfoLimit) return std::nullopt;
    const PlistLibrary& library = PlistLibrary::get();
    if (!library.error.empty()) return std::nullopt;
    plist_t root = nullptr;
    library.from_memory(reinterpret_cast<const char*>(plist.data()), static_cast<std::uint32_t>(plist.size()), &root);
    if (!root) return std::nullopt;
    // Frees the whole tree on every return below; nodes looked up from the root belong to it and
    // are not freed separately.
    const std::unique_ptr<void, void (*)(plist_t)> owned(root, library.free);
    if (library.get_node_type(root) != PLIST_DICT) return std::nullopt;
    BundleProgress progress;
    // A total of 0 or less counts as unknown, so the card shows a size without a percent.
    if (const auto total = integerIn(root, "DownloadEntryProgressTotalToLoad"); total && *total > 0) {
        progress.expected = total;
    }
    progress.bytes = integerIn(root, "DownloadEntryProgressBytesSoFar").value_or(0);
    return progress;
}

DownloadSnapshot snapshot(const std::vector<Entry>& entries, Date now, const std::set<std::string>& finishing)
{
    // A browser that keeps the final name free with an empty file beside its temporary one is not done yet.
    std::set<std::string> reserved;
    // Needs its own pass, because the empty final file may be listed before its temporary partner.
    for (const Entry& entry : entries) {
        if (isTemporary(entry.name)) reserved.insert(finalName(entry.name));
    }
    DownloadSnapshot result;
    for (const Entry& entry : entries) {
        if (isHidden(entry.name)) continue;
        Date modified = entry.modified.value_or(Date{});
        if (isTemporary(entry.name)) {
            std::int64_t bytes = entry.bytes;
            std::optional<std::int64_t> expected;
            if (entry.isDirectory) {
                // Rewriting a file inside a directory need not change the directory's own time, so
                // the later of the two decides whether the download is stale.
                if (entry.infoModified) modified = std::max(modified, *entry.infoModified);
                if (lowered(pathExtension(entry.name)) == "download" && entry.info) {
                    if (const auto progress = safariProgress(*entry.info)) {
                        bytes = progress->bytes;
                        expected = progress->expected;
                    }
                }
            }
            // A temporary entry last changed 119 s ago is still active; at 120 s it is left out,
            // and it never becomes the ready file either.
            if (now - modified < staleAfter)
                result.active.push_back({displayName(entry.name), bytes, expected, modified});
            continue;
        }
        if (entry.isDirectory || reserved.contains(entry.name)) continue;
        const Date created = entry.created.value_or(modified);
        const Date arrival = std::max(modified, created);
        // For a file created an hour ago and finished 10 s ago, the age is 10 s if it is in
        // `finishing` and 3600 s otherwise, which is past `recentAfter`. Arrival is used in both
        // cases to pick the newest file.
        const Date since = finishing.contains(entry.name) ? arrival : created;
        if (now - since < recentAfter && (!result.ready || arrival > result.ready->modified)) {
            result.ready = DownloadReady{entry.path, entry.bytes, arrival};
        }
    }
    // Being stable, the sort leaves downloads changed at the same moment in listing order.
    std::stable_sort(result.active.begin(), result.active.end(),
                     [](const DownloadInProgress& a, const DownloadInProgress& b) { return a.modified > b.modified; });
    return result;
}

std::optional<std::vector<Entry>> list(const std::string& folder)
{
    Descriptor directory{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (directory.fd < 0) return std::nullopt;
    std::vector<Entry> entries;
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    for (std::string& name : FolderEntries::names(directory.fd)) {
        if (isHidden(name)) continue;
        struct statx status {};
        // An entry that vanished since the names were read fails here and is skipped, without
        // giving up the rest of the listing.
        if (::statx(directory.fd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) {
            continue;
        }
        const bool isDirectory = S_ISDIR(status.stx_mode);
        // Links, sockets and devices are no downloads.
        if (!isDirectory && !S_ISREG(status.stx_mode)) continue;
        Entry entry;
        entry.path = prefix + name;
        entry.isDirectory = isDirectory;
        entry.bytes = static_cast<std::int64_t>(status.stx_size);
        // The mask tells which times the file system really supplied. Without a creation time the
        // field stays absent, and the snapshot uses the modification time instead.
        if (status.stx_mask & STATX_MTIME) entry.modified = dateOf(status.stx_mtime);
        if (status.stx_mask & STATX_BTIME) entry.created = dateOf(status.stx_btime);
        // Moved only now, since the path and the statx call above still needed the name; from here
        // on use `entry.name`.
        entry.name = std::move(name);
        if (isDirectory && isTemporary(entry.name)) {
            readBundleInfo(directory.fd, entry, lowered(pathExtension(entry.name)) == "download");
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

DownloadSnapshot scan(const std::string& folder, Date now, const std::set<std::string>& finishing)
{
    const auto entries = list(folder);
    if (!entries) return {};
    return snapshot(*entries, now, finishing);
}

}  // namespace skerrow::DownloadScan
