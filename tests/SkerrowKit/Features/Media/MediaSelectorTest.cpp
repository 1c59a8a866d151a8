/*
 * Checks which player's track is shown and which other one is offered beside it. The table runs
 * both steps as a chain: the source that comes out of the pick goes into the search for an
 * alternative. A playing track beats a paused one, the previous player wins among equals, and
 * otherwise list order decides.
 */
#include "SkerrowKit/Features/Media/MediaSelector.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

NowPlaying track(MediaSource source, bool playing) { return {source, "T", "A", "", 100, 1, playing}; }

}  // namespace

TEST(MediaSelector, pickAndAlternative)
{
    using S = MediaSource;
    struct Case {
        std::vector<NowPlaying> tracks;
        std::optional<S> previous;
        std::optional<S> picked;
        std::optional<S> alternative;
    };
    // In the fifth row the previous player, Music, is paused while Spotify plays, so Spotify takes
    // over. In the last row the previous player isn't in the list, so the first paused track is
    // picked.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt, std::nullopt},
        {{track(S::music, false), track(S::spotify, true)}, std::nullopt, S::spotify, std::nullopt},
        {{track(S::music, true), track(S::spotify, true)}, S::spotify, S::spotify, S::music},
        {{track(S::music, true), track(S::spotify, true)}, std::nullopt, S::music, S::spotify},
        {{track(S::music, false), track(S::spotify, true)}, S::music, S::spotify, std::nullopt},
        {{track(S::music, false), track(S::vlc, false)}, S::vlc, S::vlc, std::nullopt},
        {{track(S::music, false), track(S::spotify, false)}, S::vlc, S::music, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto picked = MediaSelector::pick(c.tracks, c.previous);
        // Compares sources alone, since the tracks built by the helper differ in nothing else but
        // the playing flag.
        EXPECT_EQ(picked ? std::optional(picked->source) : std::nullopt, c.picked);
        EXPECT_EQ(MediaSelector::alternative(c.tracks, picked ? std::optional(picked->source) : std::nullopt),
                  c.alternative);
    }
    // The shown player paused while another plays: no alternative.
    EXPECT_EQ(MediaSelector::alternative({track(S::music, false), track(S::spotify, true)}, S::music), std::nullopt);
}
