/*
 * Turns each track report into an upsert or a removal of the single media item in the presenter,
 * and while a paused track is still visible keeps a timer that re-enters changed with a freshly
 * read track. The start of the pause is carried from one call to the next, so the visibility test
 * and the timer measure the same pause.
 */
#include "SkerrowKit/Island/MediaActivity.h"

#include "SkerrowKit/Activity/ActivityIDs.h"
#include "SkerrowKit/Island/LiveActivity.h"

#include <algorithm>
#include <string>
#include <utility>

namespace skerrow {

MediaActivity::MediaActivity(ActivityPresenter& presenter, std::shared_ptr<Scheduling> scheduler,
                             std::function<Date()> now, std::function<std::optional<NowPlaying>()> current)
    : m_presenter(presenter), m_scheduler(std::move(scheduler)), m_now(std::move(now)), m_current(std::move(current))
{
}

void MediaActivity::changed(const std::optional<NowPlaying>& track)
{
    const Date now = m_now();
    const bool playing = track.has_value();
    if (playing != m_playing) {
        m_playing = playing;
        if (onPlayingChange) onPlayingChange();
    }
    if (onStrip) onStrip();

    m_pausedSince = LiveActivity::pausedSince(m_pausedSince, track, now);
    const bool visible = LiveActivity::isVisible(track, m_pausedSince, now, LiveActivity::pauseGrace);
    if (visible) m_presenter.upsert(ActivityItem(std::string(ActivityIDs::media), ActivityKind::media, ""));
    else m_presenter.remove(ActivityIDs::media);

    // Each report drops the pending check before a new one may be scheduled, so at most one is
    // waiting.
    if (auto cancel = std::exchange(m_cancelActivityExpiry, nullptr)) cancel();
    if (m_pausedSince && visible) {
        // With 0.03 s of grace left the wait is still 0.1 s, so a check that comes slightly early
        // cannot repeat in a tight loop.
        const double wait = std::max(LiveActivity::pauseGrace - (now - *m_pausedSince), minGraceCheck);
        m_cancelActivityExpiry = m_scheduler->schedule(wait, m_liveness.guard([this] {
            // Cleared first, so the changed call below does not cancel the action that is running
            // now.
            m_cancelActivityExpiry = nullptr;
            changed(m_current ? m_current() : std::nullopt);
        }));
    }
    if (onAudio) onAudio(track);
}

}  // namespace skerrow
