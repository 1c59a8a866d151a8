#pragma once

#include "SkerrowKit/Activity/PollingPolicy.h"
#include "SkerrowKit/Features/Media/MediaCommand.h"
#include "SkerrowKit/Features/Media/MediaProblem.h"
#include "SkerrowKit/Features/Media/MediaSource.h"
#include "SkerrowKit/Features/Media/NowPlaying.h"
#include "SkerrowKit/Features/Media/UpNext.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/Service.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace skerrow {

class CoverDownload;
class PlayerScripting;

/// The playing track of the music players: reads them at the pace of the polling policy while one runs, at once
/// when a player says it changed or a player starts or quits, chooses the one to show, and sends it the user's
/// commands. Everything here runs on the main
/// thread; the players are reached through `PlayerScripting`, which never makes it wait.
class MediaService : public QObject, public Service {
    Q_OBJECT

public:
    struct Context {
        PlayerScripting& players;
        CoverDownload& covers;
        Scheduling& scheduler;
        std::function<Date()> now;
    };

    /// Created inactive; nothing is read before `start`.
    explicit MediaService(Context context, QObject* parent = nullptr);
    ~MediaService() override;

    bool isActive() const { return m_active; }
    /// Whether the polling loop runs: from `start()` to `stop()`.
    bool isRunning() const { return m_active; }

    /// Becomes active and starts the loop, which reads at once unless the policy says stopped.
    void start() override;
    /// Ends the loop and clears what the service published (but the up-next list); a read in flight publishes
    /// nothing.
    void stop() override;

    const std::optional<NowPlaying>& nowPlaying() const { return m_nowPlaying; }
    /// The current track's cover; a null image when there is none.
    const QImage& artwork() const { return m_artwork; }
    const std::vector<UpNextEntry>& upNext() const { return m_upNext; }
    /// Another player that is playing too.
    std::optional<MediaSource> alternative() const { return m_alternative; }
    /// A player's name for the user: the name it gives itself, else its slot's.
    std::string playerName(MediaSource source) const;
    const std::optional<MediaProblemNotice>& problem() const { return m_problem; }
    /// The players whose control was refused.
    const std::set<MediaSource>& denied() const { return m_denied; }

    const PollingPolicy& policy() const { return m_policy; }
    /// A change of any flag wakes the loop for a read at once.
    void setPolicy(const PollingPolicy& policy);

    /// Sends the command to the shown player and reads it back; nothing without an active service, a track of
    /// a running player, or a player that has the command.
    void send(const MediaCommand& command);
    /// Shows the other playing player.
    void switchSource();
    /// Forgets the failures and reads at once.
    void retry();
    /// Shows a made-up track, the settings preview's: only on a service never started, which no player then
    /// overwrites.
    void showScene(const NowPlaying& track);

    /// Seconds a player's change notices are kept apart, so a chatty player cannot drive the reads.
    static constexpr double changeGap = 0.25;
    /// Seconds the loop sleeps while the policy says stopped or no player runs.
    static constexpr double stoppedSleep = 3600;
    /// Largest side of a cover kept; bigger covers are scaled down as they are decoded.
    static constexpr int artworkSide = 512;

signals:
    void nowPlayingChanged(const std::optional<skerrow::NowPlaying>& nowPlaying);
    void deniedChanged(const std::set<skerrow::MediaSource>& denied);
    void artworkChanged(const QImage& artwork);
    void upNextChanged();
    void alternativeChanged();
    void problemChanged();

private:
    void pass();
    void sleep(double seconds);
    void wake();
    void playerChanged();
    /// Reads every running player in order, publishes, then runs `then`.
    void refresh(std::function<void()> then);
    void readFrom(std::size_t index, std::vector<NowPlaying> answers, std::function<void()> then);
    void select();
    void loadArtworkIfNeeded();
    void artworkArrived(const std::string& key, const std::optional<QByteArray>& bytes);
    void loadUpNextIfNeeded();
    void setNowPlaying(const std::optional<NowPlaying>& track);
    void setArtwork(const QImage& artwork, bool always);
    void setUpNext(std::vector<UpNextEntry> entries);
    void publishProblems(bool always);

    PlayerScripting& m_players;
    CoverDownload& m_covers;
    Scheduling& m_scheduler;
    const std::function<Date()> m_now;

    bool m_active = false;
    /// Raised by every start and stop: answers of an older loop are dropped.
    unsigned m_generation = 0;
    bool m_passInFlight = false;
    bool m_wakePending = false;
    CancelAction m_sleep;
    CancelAction m_changeWake;
    std::optional<Date> m_lastChangeWake;

    std::optional<NowPlaying> m_nowPlaying;
    QImage m_artwork;
    std::vector<UpNextEntry> m_upNext;
    std::optional<std::string> m_upNextKey;
    std::set<MediaSource> m_denied;
    std::optional<MediaProblemNotice> m_problem;
    MediaProblemTracker m_tracker;
    PollingPolicy m_policy;
    std::optional<MediaSource> m_lastSource;
    std::vector<NowPlaying> m_lastFound;
    std::set<MediaSource> m_running;
    std::optional<MediaSource> m_alternative;
    std::optional<std::string> m_artworkKey;
    Liveness m_liveness;
};

}  // namespace skerrow
