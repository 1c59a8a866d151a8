#pragma once

#include "SkerrowKit/Features/Media/NowPlaying.h"
#include "SkerrowKit/Island/ActivityPresenter.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <functional>
#include <memory>
#include <optional>

namespace skerrow {

/// The playing track's slot in the left wing. A paused track keeps it for the pause grace, so a short pause
/// leaves no gap; a track that disappears gives it up at once.
class MediaActivity {
public:
    /// The least wait before the grace is checked again.
    static constexpr double minGraceCheck = 0.1;

    /// `now` gives the current date; `current` the player's track at the moment the grace is checked.
    MediaActivity(ActivityPresenter& presenter, std::shared_ptr<Scheduling> scheduler, std::function<Date()> now,
                  std::function<std::optional<NowPlaying>()> current);
    MediaActivity(const MediaActivity&) = delete;
    MediaActivity& operator=(const MediaActivity&) = delete;

    /// A track is known, playing or paused.
    bool playing() const { return m_playing; }
    std::optional<Date> pausedSince() const { return m_pausedSince; }

    /// `playing()` changed.
    std::function<void()> onPlayingChange;
    /// Runs before the slot is updated, for the strip under the open island.
    std::function<void()> onStrip;
    /// Runs last with the track, for the audio tap.
    std::function<void(const std::optional<NowPlaying>&)> onAudio;

    void changed(const std::optional<NowPlaying>& track);

private:
    ActivityPresenter& m_presenter;
    std::shared_ptr<Scheduling> m_scheduler;
    std::function<Date()> m_now;
    std::function<std::optional<NowPlaying>()> m_current;
    bool m_playing = false;
    std::optional<Date> m_pausedSince;
    CancelAction m_cancelActivityExpiry;
    Liveness m_liveness;
};

}  // namespace skerrow
