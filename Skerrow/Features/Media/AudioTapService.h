#pragma once

#include "SkerrowKit/Features/Media/AudioVisualizerConsent.h"
#include "SkerrowKit/Features/Media/MediaSource.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace skerrow {

class Preferences;
class PulseTap;

/// The visualizer's five bars from the shown player's own sound, only with the user's consent and only while the
/// bars can be seen: a tap on that player's playback stream alone (`PulseTap`), analysed on the tap's thread, the
/// levels handed to the main thread. Nothing is recorded, kept or sent. Main thread only.
class AudioTapService : public QObject {
    Q_OBJECT

public:
    using Found = std::function<void(std::optional<std::int64_t>)>;

    struct Context {
        Preferences& defaults;
        /// The player's process id, answered later on the main thread; nothing when it is not running.
        std::function<void(MediaSource, Found)> findProcess;
    };

    explicit AudioTapService(Context context, QObject* parent = nullptr);
    ~AudioTapService() override;

    /// The desktop's reduced-motion setting, read at each `update`.
    std::function<bool()> reduceMotion = [] { return false; };

    /// Five levels from 0 to 1 while sound is heard; empty when there is no signal or no tap.
    const std::vector<float>& levels() const { return m_levels; }
    AudioVisualizerConsent consent() const { return m_consent; }
    /// The process the running tap listens to.
    std::optional<std::int64_t> listeningPID() const { return m_listeningPID; }

    /// Reads the consent again from the preferences, and stops the tap unless it is allowed.
    void reloadConsent();
    /// Records the user's answer; any answer but allowed stops the tap. The next `update` starts one.
    void decide(AudioVisualizerConsent consent);
    /// Starts, keeps, replaces or stops the tap for the shown player, whether it plays, and whether the bars show.
    void update(std::optional<MediaSource> source, bool playing, bool visible);
    /// Stops the tap and clears the levels.
    void stop();

signals:
    void levelsChanged();
    void consentChanged();

private:
    void found(MediaSource source, std::optional<std::int64_t> pid);
    void listen(std::int64_t pid);
    void deliver(int generation, const std::vector<float>& levels);
    void setLevels(const std::vector<float>& levels);

    Preferences& m_preferences;
    const std::function<void(MediaSource, Found)> m_findProcess;
    std::vector<float> m_levels;
    AudioVisualizerConsent m_consent = AudioVisualizerConsent::undecided;
    std::unique_ptr<PulseTap> m_tap;
    std::optional<std::int64_t> m_listeningPID;
    /// The process whose last start failed: not tried again while the tap should run.
    std::optional<std::int64_t> m_failedPID;
    /// Raised at every stop: levels of an older tap are dropped.
    int m_generation = 0;
    /// The player the tap should listen to now, whose process is being looked up or listened to.
    std::optional<MediaSource> m_wanted;
    /// Raised at every update: a lookup's answer counts only for the latest.
    int m_lookup = 0;
    /// The last `update`'s word, which a consent given in the settings acts on at once.
    struct Shown {
        std::optional<MediaSource> source;
        bool playing = false;
        bool visible = false;
    } m_shown;
};

}  // namespace skerrow
