/*
 * Builds the requests to the lyrics service, reads its JSON replies and chains the two kinds of
 * lookup. A fetch tries the exact lookup first and goes on to the search when that has no synced
 * lyrics; a missing reply or an unexpected status ends it as failed. Both readers accept a text
 * only if the LRC parser finds a timed line in it, and pass it on unchanged.
 */
#include "SkerrowKit/Features/Media/LRCLib.h"

#include "SkerrowKit/Features/Media/LRC.h"
#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace skerrow {
namespace {

std::string queryComponent(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned, since c >> 4 serves as an index below and a negative value would
    // reach outside the table. A space becomes "%20" and "é" becomes "%C3%A9".
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) out += char(c);
        else out += {'%', hex[c >> 4], hex[c & 15]};
    }
    return out;
}

// The names and values are encoded here, the path is not, so callers pass plain text for the items
// and a ready path.
std::string url(std::string_view path, const std::vector<std::pair<std::string_view, std::string>>& items)
{
    std::string out = "https://" + std::string(LRCLibAPI::host) + std::string(path);
    char separator = '?';
    for (const auto& [name, value] : items) {
        out += separator + queryComponent(name) + "=" + queryComponent(value);
        separator = '&';
    }
    return out;
}

/// The reply's "syncedLyrics" when it is text with at least one timed line.
std::optional<std::string> synced(const nlohmann::json& object)
{
    const auto lyrics = object.find("syncedLyrics");
    if (lyrics == object.end() || !lyrics->is_string()) return std::nullopt;
    const std::string& text = lyrics->get_ref<const std::string&>();
    // The parse serves only as a test; the caller gets the text as received.
    if (LRC::parse(text).empty()) return std::nullopt;
    return text;
}

bool isSaneDuration(double duration)
{
    // The upper bound also keeps the later rounding to a whole number within range.
    return std::isfinite(duration) && duration > 0 && duration <= LRCLibAPI::longestDuration;
}

}  // namespace

std::string LRCLibAPI::userAgent(std::string_view version, const std::optional<std::string>& sourcePage)
{
    const std::string product = "Brimlet/" + std::string(version);
    return sourcePage ? product + " (" + *sourcePage + ")" : product;
}

std::optional<std::string> LRCLibAPI::getURL(std::string_view artist, std::string_view track, std::string_view album,
                                             double duration)
{
    if (!isSaneDuration(duration)) return std::nullopt;
    // The service is asked in whole seconds: 215.6 is sent as 216.
    return url("/api/get", {{"artist_name", std::string(artist)},
                            {"track_name", std::string(track)},
                            {"album_name", std::string(album)},
                            {"duration", std::to_string(std::llround(duration))}});
}

std::string LRCLibAPI::searchURL(std::string_view artist, std::string_view track)
{
    return url("/api/search", {{"artist_name", std::string(artist)}, {"track_name", std::string(track)}});
}

std::optional<std::string> LRCLibAPI::parseGet(std::string_view body)
{
    const auto object = parseJSONObject(body);
    return object ? synced(*object) : std::nullopt;
}

std::optional<std::string> LRCLibAPI::parseSearch(std::string_view body, double duration)
{
    const auto results = parseJSON(body);
    if (!results || !results->is_array()) return std::nullopt;
    // A single element that is not an object rejects the whole reply, even if others hold usable
    // lyrics.
    for (const auto& result : *results)
        if (!result.is_object()) return std::nullopt;
    std::optional<std::string> best;
    double bestGap = std::numeric_limits<double>::infinity();
    for (const auto& result : *results) {
        auto text = synced(result);
        if (!text) continue;
        const auto length = result.find("duration");
        // A result without a numeric duration gets an infinite gap and so can never pass the
        // tolerance.
        const double gap = length != result.end() && length->is_number() ? std::abs(length->get<double>() - duration)
                                                                         : std::numeric_limits<double>::infinity();
        // The strict comparison keeps the earlier of two equals: for a track of 200 seconds and
        // results of 202, 199 and 201, the gaps are 2, 1 and 1, and the second result wins.
        if (gap <= durationTolerance && gap < bestGap) best = std::move(text), bestGap = gap;
    }
    return best;
}

void LRCLibClient::fetch(const std::string& artist, const std::string& track, const std::string& album, double duration,
                         std::function<void(LyricsFetchResult)> done) const
{
    // Without an album or a sane duration there is no exact request, and the search is the first
    // and only one.
    const auto exact = album.empty() ? std::nullopt : LRCLibAPI::getURL(artist, track, album, duration);
    if (!exact) return search(artist, track, duration, std::move(done));
    // The callback holds copies of the client and the strings, because it may run after fetch has
    // returned and the client is gone. It is mutable so that it can move done onwards.
    m_transport(*exact, [client = *this, artist, track, duration,
                         done = std::move(done)](std::optional<LyricsReply> reply) mutable {
        if (!reply) return done(LyricsFetchResult::failed());
        // A 200 without usable synced lyrics falls through to the search, just as a 404 does;
        // other statuses say nothing about the track and count as failed.
        if (reply->status == 200) {
            if (auto text = LRCLibAPI::parseGet(reply->body)) return done(LyricsFetchResult::found(std::move(*text)));
        } else if (reply->status != 404) {
            return done(LyricsFetchResult::failed());
        }
        client.search(artist, track, duration, std::move(done));
    });
}

void LRCLibClient::search(const std::string& artist, const std::string& track, double duration,
                          std::function<void(LyricsFetchResult)> done) const
{
    m_transport(LRCLibAPI::searchURL(artist, track),
                [duration, done = std::move(done)](std::optional<LyricsReply> reply) {
                    if (!reply) return done(LyricsFetchResult::failed());
                    if (reply->status == 404) return done(LyricsFetchResult::notFound());
                    if (reply->status != 200) return done(LyricsFetchResult::failed());
                    auto text = LRCLibAPI::parseSearch(reply->body, duration);
                    // A 200 whose body cannot be read, or has no result close enough, counts as
                    // not found and not as failed.
                    done(text ? LyricsFetchResult::found(std::move(*text)) : LyricsFetchResult::notFound());
                });
}

}  // namespace skerrow
