/*
 * Answers a request for a track's timed lines from the store when it holds a fresh entry, and
 * otherwise through the client, whose found and not-found results are saved before the lines are
 * handed on. Each path ends in one call of `done`.
 */
#include "SkerrowKit/Features/Media/LyricsRepository.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <cmath>

namespace skerrow {

void LyricsRepository::lines(const std::string& artist, const std::string& track, const std::string& album,
                             double duration, Date now, std::function<void(std::vector<LyricLine>)> done) const
{
    if (!std::isfinite(duration) || duration <= 0 || TextUnits::trimmedSpaces(artist).empty() ||
        TextUnits::trimmedSpaces(track).empty())
        return done({});
    const std::string key = LyricsCacheKey::make(artist, track, duration);
    // A fresh known miss ends here with no lines and no request; a stale one falls through to the
    // fetch.
    if (const auto entry = m_store->load(key); entry && entry->isFresh(now))
        return done(entry->lrc ? LRC::parse(*entry->lrc) : std::vector<LyricLine>{});
    // The callback holds its own share of the store, so it can still save if the repository is
    // gone by then.
    m_client.fetch(artist, track, album, duration,
                   [store = m_store, key, now, done = std::move(done)](const LyricsFetchResult& result) {
                       switch (result.kind) {
                       case LyricsFetchResult::Kind::found:
                           store->save({.lrc = result.lrc, .savedAt = now}, key);
                           return done(LRC::parse(result.lrc));
                       case LyricsFetchResult::Kind::notFound:
                           store->save({.lrc = std::nullopt, .savedAt = now}, key);
                           return done({});
                       case LyricsFetchResult::Kind::failed: return done({});
                       }
                   });
}

}  // namespace skerrow
