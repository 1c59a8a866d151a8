#pragma once

#include "SkerrowKit/Features/Media/LRC.h"
#include "SkerrowKit/Features/Media/LRCLib.h"
#include "SkerrowKit/Features/Media/LyricsCache.h"
#include "SkerrowKit/Features/Media/LyricsPreference.h"
#include "SkerrowKit/Support/Date.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The timed lines of a track: from the cache, else from the service, whose every definite answer is kept
/// (a failed lookup is not, so the next one asks again).
class LyricsRepository {
public:
    LyricsRepository(LRCLibClient client, std::shared_ptr<LyricsStore> store)
        : m_client(std::move(client)), m_store(std::move(store))
    {
    }

    /// Empty for no lyrics, lyrics not known yet or a track without a duration, artist or title. `done` may run
    /// before this returns.
    void lines(const std::string& artist, const std::string& track, const std::string& album, double duration, Date now,
               std::function<void(std::vector<LyricLine>)> done) const;

private:
    LRCLibClient m_client;
    std::shared_ptr<LyricsStore> m_store;
};

}  // namespace skerrow
