#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Media/VolumeHUD.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace skerrow {

class Preferences;
class PulseSinks;
struct SoundSinks;

/// The volume display: follows the volume and mute of the sound server's default output while started, and
/// hands the island one activity per burst of changes. A new default output, or a server that comes back, only
/// sets what later changes are measured against. Main thread only.
class VolumeHUDService : public QObject, public Service {
    Q_OBJECT

public:
    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        std::function<Date()> now;
    };

    explicit VolumeHUDService(Context context, QObject* parent = nullptr);
    ~VolumeHUDService() override;

    std::function<void(std::optional<ActivityItem>)> onActivity;
    std::function<bool()> isIslandOpen = [] { return false; };

    /// Follows the default output; nothing when started.
    void start() override;
    /// Lets it go and drops what is pending; nothing when stopped.
    void stop() override;
    bool isStarted() const { return m_started; }

private:
    void read(const SoundSinks& sinks);
    void schedule();
    void fire();

    Preferences& m_preferences;
    Scheduling& m_scheduler;
    const std::function<Date()> m_now;
    std::unique_ptr<PulseSinks> m_sinks;
    VolumeHUDGate m_gate;
    CancelAction m_timer;
    bool m_started = false;
    Liveness m_liveness;
};

}  // namespace skerrow
