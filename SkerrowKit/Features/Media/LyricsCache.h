#pragma once

#include "SkerrowKit/Support/Date.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The cache key of a track: normalized artist, U+001F, normalized title, U+001F, whole seconds. Only its digest
/// reaches the file system.
namespace LyricsCacheKey {

std::string make(std::string_view artist, std::string_view track, double duration);
/// Lower case, white space runs made one blank, none at either end.
std::string normalize(std::string_view text);
/// The SHA-256 of the key in hexadecimal, then ".json".
std::string fileName(std::string_view key);

}  // namespace LyricsCacheKey

/// One answer of the lyrics service: its LRC text, or none for a known miss.
struct LyricsCacheEntry {
    /// How long a known miss is believed.
    static constexpr TimeInterval missLifetime = 7 * 24 * 3600;

    std::optional<std::string> lrc;
    Date savedAt;

    /// Found lyrics never go stale; a miss does after `missLifetime`.
    bool isFresh(Date now) const;

    /// The file's JSON: "lrc" (only with lyrics) and "savedAt" in ISO 8601 UTC to the second.
    std::string encoded() const;
    /// Nothing for anything but such a file.
    static std::optional<LyricsCacheEntry> decoded(std::string_view bytes);

    bool operator==(const LyricsCacheEntry&) const = default;
};

/// Where the answers are kept.
class LyricsStore {
public:
    virtual ~LyricsStore() = default;
    virtual std::optional<LyricsCacheEntry> load(const std::string& key) = 0;
    virtual void save(const LyricsCacheEntry& entry, const std::string& key) = 0;
};

/// One file per key in a folder of the user's own (0700, files 0600), at most `maxFiles` files and `maxBytes`
/// in all, the oldest going first. Never reports an error: what cannot be read or written is simply not cached.
class FileLyricsStore : public LyricsStore {
public:
    static constexpr std::size_t maxFiles = 500;
    static constexpr long long maxBytes = 20LL * 1024 * 1024;

    explicit FileLyricsStore(std::string directory) : m_directory(std::move(directory)) {}

    /// "<data folder>/lyrics".
    static std::string defaultDirectory(const std::string& dataFolder) { return dataFolder + "/lyrics"; }
    const std::string& directory() const { return m_directory; }

    /// Only a regular file of this user's, in a folder of this user's; anything else reads as no entry.
    std::optional<LyricsCacheEntry> load(const std::string& key) override;
    void save(const LyricsCacheEntry& entry, const std::string& key) override;
    /// Deletes the oldest ".json" files until both limits hold; other files are never touched.
    void prune();

private:
    bool folderIsOurs() const;

    std::string m_directory;
};

}  // namespace skerrow
