/*
 * Holds no state: the caller keeps the moment that `pausedSince` returns and hands it to
 * `isVisible`.
 */
#include "SkerrowKit/Island/LiveActivity.h"

namespace skerrow::LiveActivity {

std::optional<Date> pausedSince(std::optional<Date> previous, const std::optional<NowPlaying>& nowPlaying, Date now)
{
    if (!nowPlaying || nowPlaying->isPlaying) return std::nullopt;
    return previous ? previous : std::optional<Date>(now);
}

bool isVisible(const std::optional<NowPlaying>& nowPlaying, std::optional<Date> pausedSince, Date now,
               TimeInterval grace)
{
    if (!nowPlaying) return false;
    if (nowPlaying->isPlaying) return true;
    // With a grace of 10, a pause begun at 100 still shows at 109 and is gone at 110.
    return pausedSince && now - *pausedSince < grace;
}

}  // namespace skerrow::LiveActivity
