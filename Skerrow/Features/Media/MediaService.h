#pragma once

#include "SkerrowKit/Activity/PollingPolicy.h"
#include "SkerrowKit/Features/Media/MediaCommand.h"
#include "SkerrowKit/Features/Media/MediaSource.h"
#include "SkerrowKit/Features/Media/NowPlaying.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/Service.h"

#include <QImage>
#include <QObject>

#include <optional>
#include <set>
#include <utility>

namespace skerrow {

/// The playing track of the music players. Reads no player: its loop runs idle and nothing ever plays.
class MediaService : public QObject, public Service {
    Q_OBJECT

public:
    /// Created inactive.
    explicit MediaService(QObject* parent = nullptr) : QObject(parent) {}

    bool isActive() const { return m_active; }
    /// Whether the polling loop runs: from `start()` to `stop()`.
    bool isRunning() const { return bool(m_cancelLoop); }

    /// Becomes active and starts the polling loop on the main thread; nothing while it runs.
    void start() override
    {
        m_active = true;
        if (!m_cancelLoop) m_cancelLoop = runLoop();
    }
    /// Cancels the loop, ends the service's own work and clears the track; the service is inactive afterwards.
    void stop() override
    {
        if (m_cancelLoop) std::exchange(m_cancelLoop, nullptr)();
        m_active = false;
        if (!m_nowPlaying) return;
        m_nowPlaying.reset();
        emit nowPlayingChanged(m_nowPlaying);
    }

    const std::optional<NowPlaying>& nowPlaying() const { return m_nowPlaying; }
    /// The current track's cover; a null image when there is none.
    const QImage& artwork() const { return m_artwork; }
    /// The players whose scripting was refused.
    const std::set<MediaSource>& denied() const { return m_denied; }

    /// Read by the loop at each pass.
    const PollingPolicy& policy() const { return m_policy; }
    void setPolicy(const PollingPolicy& policy) { m_policy = policy; }

    /// Applies a command to the current player; nothing without an active service and a track.
    void send(const MediaCommand&) {}

signals:
    void nowPlayingChanged(const std::optional<skerrow::NowPlaying>& nowPlaying);
    void deniedChanged(const std::set<skerrow::MediaSource>& denied);
    void artworkChanged(const QImage& artwork);

private:
    /// The loop reads no player, so there is nothing to cancel.
    CancelAction runLoop() { return [] {}; }

    bool m_active = false;
    CancelAction m_cancelLoop;
    std::optional<NowPlaying> m_nowPlaying;
    QImage m_artwork;
    std::set<MediaSource> m_denied;
    PollingPolicy m_policy;
};

}  // namespace skerrow
