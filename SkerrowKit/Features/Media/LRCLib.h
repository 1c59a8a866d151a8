#pragma once

#include "SkerrowKit/Features/Media/LyricsPreference.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// What one lookup of the lyrics service concluded.
struct LyricsFetchResult {
    enum class Kind {
        /// Synced lyrics, `lrc` exactly as received.
        found,
        /// The service answered and has none.
        notFound,
        /// No answer to go by: the next lookup tries again.
        failed,
    };
    Kind kind = Kind::failed;
    std::string lrc;

    static LyricsFetchResult found(std::string lrc) { return {Kind::found, std::move(lrc)}; }
    static LyricsFetchResult notFound() { return {Kind::notFound, {}}; }
    static LyricsFetchResult failed() { return {Kind::failed, {}}; }
    bool operator==(const LyricsFetchResult&) const = default;
};

/// One HTTP reply: status 0 for something that was no HTTP reply.
struct LyricsReply {
    long status = 0;
    std::string body;
};

/// Sends a GET of the URL and hands back the reply, or nothing when none came. The callback may run later, on
/// the caller's thread.
using LyricsTransport = std::function<void(const std::string& url, std::function<void(std::optional<LyricsReply>)>)>;

/// The requests of the synced-lyrics web service and the reading of its replies.
namespace LRCLibAPI {

inline constexpr std::string_view host = LyricsPreference::host;
/// The longest track the exact lookup is asked for.
inline constexpr double longestDuration = 86400;
/// How far a search result's duration may be from the track's.
inline constexpr double durationTolerance = 3;

/// "Brimlet/<version> (<source page>)", or "Brimlet/<version>" for a build without one.
std::string userAgent(std::string_view version, const std::optional<std::string>& sourcePage);
/// The exact lookup; nothing for a duration that is not above 0 and at most a day.
std::optional<std::string> getURL(std::string_view artist, std::string_view track, std::string_view album,
                                  double duration);
std::string searchURL(std::string_view artist, std::string_view track);
/// The synced text of an exact lookup's reply.
std::optional<std::string> parseGet(std::string_view body);
/// The synced text of the search result nearest the duration, within `durationTolerance`; the earliest of equals.
std::optional<std::string> parseSearch(std::string_view body, double duration);

}  // namespace LRCLibAPI

/// The exact lookup when there is an album and a sane duration, else (or when it has nothing) the search.
class LRCLibClient {
public:
    explicit LRCLibClient(LyricsTransport transport) : m_transport(std::move(transport)) {}

    void fetch(const std::string& artist, const std::string& track, const std::string& album, double duration,
               std::function<void(LyricsFetchResult)> done) const;

private:
    void search(const std::string& artist, const std::string& track, double duration,
                std::function<void(LyricsFetchResult)> done) const;

    LyricsTransport m_transport;
};

}  // namespace skerrow
