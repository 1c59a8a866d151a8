/*
 * Keeps lyrics lookups on disk, one JSON file per track, including the lookups that found nothing.
 * A key is built from the normalized artist, title and whole seconds, and its hash names the file.
 * Loading returns an entry whatever its age, so the caller has to ask isFresh. Saving prepares the
 * folder, writes the file and then prunes the oldest ones, and both loading and saving give up
 * unless the folder is a real directory owned by the current user.
 */
#include "SkerrowKit/Features/Media/LyricsCache.h"

#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/FolderEntries.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/Sha256.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace skerrow {
namespace {

std::string wholeSeconds(double duration)
{
    if (!std::isfinite(duration) || duration <= 0) return "0";
    // The largest double has 309 digits before the point, so the buffer holds any finite value.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", std::round(duration));
    return text;
}

/// "YYYY-MM-DDTHH:MM:SSZ" and nothing else.
std::optional<Date> readISO8601(std::string_view text)
{
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const auto field = [&](std::size_t at, std::size_t length) -> int {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            // The -1 for a non-digit falls outside every range checked below, also after 1900 or 1
            // is taken off, so one test covers bad characters and bad values.
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    std::tm parts{};
    parts.tm_year = field(0, 4) - 1900;
    parts.tm_mon = field(5, 2) - 1;
    parts.tm_mday = field(8, 2);
    parts.tm_hour = field(11, 2);
    parts.tm_min = field(14, 2);
    parts.tm_sec = field(17, 2);
    if (parts.tm_year < -1900 || parts.tm_mon < 0 || parts.tm_mon > 11 || parts.tm_mday < 1 || parts.tm_mday > 31 ||
        parts.tm_hour < 0 || parts.tm_hour > 23 || parts.tm_min < 0 || parts.tm_min > 59 || parts.tm_sec < 0 ||
        parts.tm_sec > 60)
        return std::nullopt;
    // timegm reads the parts as UTC, as the "Z" demands; mktime would shift them by the local time
    // zone.
    return Date{double(timegm(&parts))};
}

/// A cache file is a few lyrics; anything bigger than the whole cache may hold is no cache file.
constexpr long long largestFile = FileLyricsStore::maxBytes;

}  // namespace

std::string LyricsCacheKey::normalize(std::string_view text)
{
    const std::u32string lower = TextUnits::scalars(TextUnits::lowercased(text));
    std::u32string out;
    bool blank = false;
    for (char32_t scalar : lower) {
        if (TextUnits::isWhitespaceOrNewline(scalar)) {
            // A blank is only remembered and is written before the next visible character. Runs
            // therefore shrink to one space and the ends get none: "  Hello \n World " becomes
            // "hello world".
            blank = !out.empty();
            continue;
        }
        if (std::exchange(blank, false)) out += U' ';
        out += scalar;
    }
    return TextUnits::utf8(out);
}

std::string LyricsCacheKey::make(std::string_view artist, std::string_view track, double duration)
{
    // The separator keeps "ab" with "c" apart from "a" with "bc". Durations of 199.6 and 200.4
    // both give 200 and share an entry.
    return normalize(artist) + "\x1f" + normalize(track) + "\x1f" + wholeSeconds(duration);
}

// The hash gives a name without slashes and of fixed length, whatever the key holds. Pruning
// counts only files with this ending.
std::string LyricsCacheKey::fileName(std::string_view key) { return sha256Hex(key) + ".json"; }

bool LyricsCacheEntry::isFresh(Date now) const
{
    // Found lyrics do not expire; only a miss is looked up again after a while. A miss dated in
    // the future has a negative age and counts as fresh.
    if (lrc) return true;
    const TimeInterval age = now - savedAt;
    return !std::isnan(age) && age < missLifetime;
}

std::string LyricsCacheEntry::encoded() const
{
    // The date has to come out in the exact form readISO8601 takes, or the entry could not be
    // loaded again.
    nlohmann::json object = {{"savedAt", iso8601(savedAt)}};
    if (lrc) object["lrc"] = *lrc;
    return compactJSON(object);
}

std::optional<LyricsCacheEntry> LyricsCacheEntry::decoded(std::string_view bytes)
{
    const auto object = parseJSONObject(bytes);
    if (!object) return std::nullopt;
    const auto saved = object->find("savedAt");
    if (saved == object->end() || !saved->is_string()) return std::nullopt;
    const auto savedAt = readISO8601(saved->get_ref<const std::string&>());
    if (!savedAt) return std::nullopt;
    LyricsCacheEntry entry{.lrc = std::nullopt, .savedAt = *savedAt};
    const auto lrc = object->find("lrc");
    // A missing or null "lrc" marks a remembered miss, while any other type that is not text makes
    // the entry unreadable.
    if (lrc != object->end() && !lrc->is_null()) {
        if (!lrc->is_string()) return std::nullopt;
        entry.lrc = lrc->get<std::string>();
    }
    return entry;
}

bool FileLyricsStore::folderIsOurs() const
{
    struct stat status {};
    // lstat does not follow a link, so a link to a directory fails the test.
    return lstat(m_directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid();
}

std::optional<LyricsCacheEntry> FileLyricsStore::load(const std::string& key)
{
    if (!folderIsOurs()) return std::nullopt;
    const std::string path = m_directory + "/" + LyricsCacheKey::fileName(key);
    // O_NOFOLLOW refuses a link in place of the file, and O_NONBLOCK keeps the open from waiting
    // on a named pipe. The checks below use the open descriptor, so they describe the very file
    // that is read.
    const int file = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) return std::nullopt;
    struct stat status {};
    std::string bytes;
    // Another user's file could say anything about our tracks.
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == getuid() &&
        status.st_size <= largestFile) {
        bytes.resize(std::size_t(status.st_size));
        std::size_t got = 0;
        // A read may return less than asked, so it repeats; if the file ends early, bytes is cut
        // to what arrived.
        while (got < bytes.size()) {
            const ssize_t n = read(file, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += std::size_t(n);
        }
        bytes.resize(got);
    }
    close(file);
    return LyricsCacheEntry::decoded(bytes);
}

void FileLyricsStore::save(const LyricsCacheEntry& entry, const std::string& key)
{
    // Makes the parents from the top down: "/a/b/c" gives "/a" and "/a/b" here and the folder
    // itself below. Results are ignored since existing folders fail too; the ownership check
    // afterwards decides.
    for (std::size_t at = m_directory.find('/', 1); at != std::string::npos; at = m_directory.find('/', at + 1))
        mkdir(m_directory.substr(0, at).c_str(), 0700);
    mkdir(m_directory.c_str(), 0700);
    if (!folderIsOurs()) return;
    // An older folder may have been made with looser modes; lyrics say what the user listens to.
    chmod(m_directory.c_str(), 0700);
    writeFileAtomically(m_directory + "/" + LyricsCacheKey::fileName(key), entry.encoded(), 0600);
    // Runs after the write so that the new file counts towards the limits.
    prune();
}

void FileLyricsStore::prune()
{
    const int folder = open(m_directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    struct File {
        std::string name;
        Date modified;
        long long size;
    };
    std::vector<File> files;
    for (std::string& name : FolderEntries::names(folder)) {
        const std::size_t dot = name.rfind('.');
        // Files with another ending are neither counted nor removed.
        if (dot == std::string::npos || dot == 0 || name.compare(dot, std::string::npos, ".json") != 0) continue;
        struct stat status {};
        const bool known = fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
        // A file whose details cannot be read gets a date in the far past, so it sorts last and is
        // the first to go.
        files.push_back({std::move(name), known ? FolderEntries::modified(status) : Date{-1e300},
                         known ? (long long)status.st_size : 0});
    }
    // Newest first, so that the loop below takes the oldest from the back.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.modified > b.modified; });
    long long total = 0;
    for (const File& file : files) total += file.size;
    while (!files.empty() && (files.size() > maxFiles || total > maxBytes)) {
        unlinkat(folder, files.back().name.c_str(), 0);
        // The size is taken off even if the removal failed, so the loop always ends.
        total -= files.back().size;
        files.pop_back();
    }
    close(folder);
}

}  // namespace skerrow
